#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace tarvik::qt {

// SIGINT, SIGTERM and SIGHUP, taken in on the event loop: the signal handler only writes the
// signal's number into a pipe, and a socket notifier reads it, so that what the program does
// about it runs as any other event does, never inside the handler. Once one has been taken in,
// the program ignores them to the end: the saves it runs on the way out must not be cut short by
// a second one (a hang-up comes twice, from the terminal and from the shell). kill -9 still
// ends it at once.
class StopSignals {
  public:
    explicit StopSignals(std::function<void(int signal)> on_signal);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

  private:
    void take_in();

    std::function<void(int signal)> on_signal_;
    int read_end_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tarvik::qt
