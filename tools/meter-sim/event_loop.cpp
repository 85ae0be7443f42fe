#include "event_loop.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

namespace meter_sim {

namespace {

// poll() that polls again after a signal handler ran.
void poll_through_signals(std::vector<pollfd>& polled, int timeout_ms) {
    while (::poll(polled.data(), polled.size(), timeout_ms) < 0) {
        if (errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "poll");
        }
    }
}

}  // namespace

void EventLoop::watch(int fd, Handler on_readable) {
    handlers_[fd] = std::move(on_readable);
}

void EventLoop::unwatch(int fd) {
    handlers_.erase(fd);
}

void EventLoop::call_after(std::chrono::milliseconds delay, Handler handler) {
    timers_.emplace(Clock::now() + delay, std::move(handler));
}

void EventLoop::run_until_readable(int stop_fd) {
    while (true) {
        std::vector<pollfd> polled{{stop_fd, POLLIN, 0}};
        for (const auto& [fd, handler] : handlers_) {
            polled.push_back({fd, POLLIN, 0});
        }
        int timeout_ms = -1;
        if (!timers_.empty()) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(timers_.begin()->first - Clock::now());
            timeout_ms = static_cast<int>(std::max<long long>(left.count(), 0));
        }
        poll_through_signals(polled, timeout_ms);
        if (polled.front().revents != 0) {
            return;
        }
        if (!timers_.empty() && timers_.begin()->first <= Clock::now()) {
            run_due_timers();
            continue;  // the timers may have changed what is watched
        }
        // One handler per round: a handler may close descriptors and open new ones, which
        // makes the rest of this round's poll results stale.
        for (const pollfd& entry : polled) {
            if (entry.revents != 0) {
                const Handler handler = handlers_.at(entry.fd);
                handler();
                break;
            }
        }
    }
}

void EventLoop::run_due_timers() {
    while (!timers_.empty() && timers_.begin()->first <= Clock::now()) {
        auto due = timers_.extract(timers_.begin());
        due.mapped()();
    }
}

}  // namespace meter_sim
