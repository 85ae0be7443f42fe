/*
 * Keeps virtual time as milliseconds since construction, and the wall clock as a base in seconds
 * since the epoch plus those milliseconds. advance is the only call that moves time and fires
 * timers. Dates go through std::chrono's civil calendar, so no time zone or daylight saving
 * enters.
 */
#include "support/virtual_loop.h"

#include <chrono>
#include <cstdio>

namespace tarvik::testing {

namespace {

// The date and time count as UTC seconds since 1970-01-01.
std::int64_t to_seconds(const LocalDateTime& when) {
    using namespace std::chrono;
    const sys_days day = year{when.year} / month{static_cast<unsigned>(when.month)} /
                         std::chrono::day{static_cast<unsigned>(when.day)};
    return day.time_since_epoch().count() * 86400LL + when.hour * 3600LL + when.minute * 60LL +
           when.second;
}

LocalDateTime from_seconds(std::int64_t seconds) {
    using namespace std::chrono;
    // Whole days plus seconds into the day: 90061 is day 1 and 3661 s, which is 1970-01-02
    // 01:01:01.
    const sys_days day{days{seconds / 86400}};
    const year_month_day date{day};
    const auto in_day = static_cast<int>(seconds % 86400);
    return {static_cast<int>(date.year()),
            static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())),
            in_day / 3600,
            in_day / 60 % 60,
            in_day % 60};
}

}  // namespace

VirtualLoop::VirtualLoop(LocalDateTime start) : clock_base_seconds_(to_seconds(start)) {}

Scheduler::Token VirtualLoop::start_repeating(int interval_ms, std::function<void()> tick) {
    // Tokens start at 1 and are never reused.
    const Token token = next_token_++;
    // The first tick comes one interval from now, not at once.
    timers_.emplace(token, Entry{now_ms_ + interval_ms, interval_ms, std::move(tick)});
    return token;
}

// Erasing an unknown or already cancelled token does nothing.
void VirtualLoop::cancel(Token token) {
    timers_.erase(token);
}

void VirtualLoop::advance(std::int64_t ms) {
    const std::int64_t target = now_ms_ + ms;
    for (;;) {
        // It picks the earliest timer due by target. Ties go to the lowest token, because the map
        // runs in token order and the comparison is strict.
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->second.due_ms <= target &&
                (next == timers_.end() || it->second.due_ms < next->second.due_ms)) {
                next = it;
            }
        }
        if (next == timers_.end()) break;
        // The clock stands at the due time while the tick runs, so now() inside a handler sees
        // that time.
        now_ms_ = next->second.due_ms;
        // Rescheduling before the call means a 100 ms timer under advance(250) runs at 100 and
        // 200, and a handler may cancel or add timers.
        next->second.due_ms += next->second.interval_ms;
        // The handler is copied because it may cancel its own timer, which would erase the
        // function being run.
        const std::function<void()> tick = next->second.tick;
        tick();
    }
    now_ms_ = target;
}

LocalDateTime VirtualLoop::now() const {
    // Only whole seconds count: 999 ms still shows the starting second.
    return from_seconds(clock_base_seconds_ + now_ms_ / 1000);
}

void VirtualLoop::set_clock(LocalDateTime when) {
    // The base is chosen so that now() at the current elapsed time gives when; due times stay as
    // they were.
    clock_base_seconds_ = to_seconds(when) - now_ms_ / 1000;
}

std::string VirtualLoop::date_text(const LocalDateTime& when) const {
    char text[16];
    // Day first, e.g. 14/12/2026.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", when.day, when.month, when.year);
    return text;
}

std::string VirtualLoop::time_text(const LocalDateTime& when) const {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", when.hour, when.minute, when.second);
    return text;
}

}  // namespace tarvik::testing
