#pragma once

#include <functional>
#include <utility>

#include "platform/scheduler.h"

namespace tarvik::fuzzing {

// The window's scheduler: another one's time, with every timer event run through `around`, so
// that what must hold after each event can be checked right after it.
class WatchedScheduler : public Scheduler {
  public:
    explicit WatchedScheduler(Scheduler& time) : time_(time) {}

    Token start_repeating(int interval_ms, std::function<void()> tick) override {
        return time_.start_repeating(interval_ms, [this, tick = std::move(tick)] {
            if (around) {
                around(tick);
            } else {
                tick();
            }
        });
    }
    void cancel(Token token) override { time_.cancel(token); }

    // Runs one timer event: calls `event` once.
    std::function<void(const std::function<void()>& event)> around;

  private:
    Scheduler& time_;
};

}  // namespace tarvik::fuzzing
