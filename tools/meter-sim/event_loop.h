#pragma once

#include <chrono>
#include <functional>
#include <map>

namespace meter_sim {

// Waits on every descriptor the simulator serves (the TCP listener or its one client, and any
// later socket) and runs the handler of the one that turns readable.
class EventLoop {
  public:
    using ReadHandler = std::function<void()>;

    void watch(int fd, ReadHandler on_readable);
    void unwatch(int fd);

    // Dispatches until stop_fd turns readable.
    void run_until_readable(int stop_fd);

  private:
    std::map<int, ReadHandler> handlers_;
};

// True when fd turns readable within the timeout.
bool wait_readable(int fd, std::chrono::milliseconds timeout);

}  // namespace meter_sim
