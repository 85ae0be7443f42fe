#include "event_loop.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>
#include <vector>

namespace meter_sim {

namespace {

// poll() that sleeps on after a signal handler ran, until the deadline if there is one.
int poll_through_signals(std::vector<pollfd>& polled,
                         std::optional<std::chrono::steady_clock::time_point> deadline) {
    while (true) {
        int timeout_ms = -1;
        if (deadline) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                *deadline - std::chrono::steady_clock::now());
            timeout_ms = static_cast<int>(std::max<long long>(left.count(), 0));
        }
        const int ready = ::poll(polled.data(), polled.size(), timeout_ms);
        if (ready >= 0) {
            return ready;
        }
        if (errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "poll");
        }
    }
}

}  // namespace

void EventLoop::watch(int fd, ReadHandler on_readable) {
    handlers_[fd] = std::move(on_readable);
}

void EventLoop::unwatch(int fd) {
    handlers_.erase(fd);
}

void EventLoop::run_until_readable(int stop_fd) {
    while (true) {
        std::vector<pollfd> polled{{stop_fd, POLLIN, 0}};
        for (const auto& [fd, handler] : handlers_) {
            polled.push_back({fd, POLLIN, 0});
        }
        poll_through_signals(polled, std::nullopt);
        if (polled.front().revents != 0) {
            return;
        }
        // One handler per round: a handler may close descriptors and open new ones, which
        // makes the rest of this round's poll results stale.
        for (const pollfd& entry : polled) {
            if (entry.revents != 0) {
                const ReadHandler handler = handlers_.at(entry.fd);
                handler();
                break;
            }
        }
    }
}

bool wait_readable(int fd, std::chrono::milliseconds timeout) {
    std::vector<pollfd> polled{{fd, POLLIN, 0}};
    return poll_through_signals(polled, std::chrono::steady_clock::now() + timeout) > 0;
}

}  // namespace meter_sim
