#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/clock.h"
#include "platform/scheduler.h"

namespace tarvik::testing {

// A scheduler and a clock on virtual time: nothing happens until the test advances the time,
// and then every timer due fires in time order, one handler at a time.
class VirtualLoop : public Scheduler, public Clock {
  public:
    explicit VirtualLoop(LocalDateTime start = {2026, 12, 14, 10, 0, 0});

    Token start_repeating(int interval_ms, std::function<void()> tick) override;
    void cancel(Token token) override;

    LocalDateTime now() const override;
    std::string date_text(const LocalDateTime& when) const override;
    std::string time_text(const LocalDateTime& when) const override;

    void advance(std::int64_t ms);
    std::int64_t elapsed_ms() const { return now_ms_; }
    // Moves the wall clock without firing timers (crossing midnight on purpose, say).
    void set_clock(LocalDateTime when);

  private:
    struct Entry {
        std::int64_t due_ms;
        int interval_ms;
        std::function<void()> tick;
    };

    std::map<Token, Entry> timers_;
    Token next_token_ = 1;
    std::int64_t now_ms_ = 0;
    std::int64_t clock_base_seconds_ = 0;
};

}  // namespace tarvik::testing
