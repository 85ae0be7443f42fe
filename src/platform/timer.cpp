/*
 * Drives on_timer from one repeating scheduler entry, held only while the timer is enabled with a
 * positive interval. set_interval cancels and rearms the entry to restart the count.
 */
#include "platform/timer.h"

namespace tarvik {

Timer::Timer(Scheduler& scheduler, int design_interval_ms, bool design_enabled)
    : scheduler_(scheduler), interval_ms_(design_interval_ms) {
    set_enabled(design_enabled);
}

// Cancels the entry so the callback capturing this is no longer scheduled.
Timer::~Timer() {
    disarm();
}

void Timer::set_enabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled_) {
        arm();
    } else {
        disarm();
    }
}

void Timer::set_interval(int interval_ms) {
    interval_ms_ = interval_ms;
    disarm();
    if (enabled_) arm();
}

void Timer::arm() {
    if (interval_ms_ <= 0) return;
    token_ = scheduler_.start_repeating(interval_ms_, [this] { fire(); });
    armed_ = true;
}

void Timer::disarm() {
    if (!armed_) return;
    scheduler_.cancel(token_);
    armed_ = false;
}

void Timer::fire() {
    // running_ drops any tick that arrives while on_timer is still running.
    if (running_ || !enabled_ || !on_timer) return;
    running_ = true;
    on_timer();
    running_ = false;
}

}  // namespace tarvik
