#pragma once

#include <cstdint>
#include <functional>

namespace tarvik {

// Runs callbacks on the user-interface thread after a delay, every interval, until cancelled.
// The app runs it on Qt's event loop; tests on a virtual clock.
class Scheduler {
  public:
    using Token = std::uint64_t;

    virtual ~Scheduler() = default;
    virtual Token start_repeating(int interval_ms, std::function<void()> tick) = 0;
    virtual void cancel(Token token) = 0;
};

}  // namespace tarvik
