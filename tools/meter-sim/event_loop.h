#pragma once

#include <chrono>
#include <functional>
#include <map>

namespace meter_sim {

// Waits on every descriptor the simulator serves (the TCP listener, its clients, the
// discovery socket) and on the replies it holds back, and runs the handler whose turn it is.
class EventLoop {
  public:
    using Handler = std::function<void()>;

    void watch(int fd, Handler on_readable);
    void unwatch(int fd);

    // Runs the handler once the delay has passed, unless the loop has ended by then.
    void call_after(std::chrono::milliseconds delay, Handler handler);

    // Dispatches until stop_fd turns readable.
    void run_until_readable(int stop_fd);

  private:
    using Clock = std::chrono::steady_clock;

    void run_due_timers();

    std::map<int, Handler> handlers_;
    std::multimap<Clock::time_point, Handler> timers_;
};

}  // namespace meter_sim
