#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;
class QWidget;

namespace tarvik {
struct MainWindow;
}

namespace tarvik::qt {

// SIGINT, SIGTERM and SIGHUP, taken in on the event loop: the signal handler only writes the
// signal's number into a pipe, and a socket notifier reads it, so that what the program does
// about it runs as any other event does, never inside the handler. After the first signal a
// second one ends the program at once, as it would without this.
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

// What a stop signal does to the window: closes it as its close button does. A close refused
// for want of a log file name would wait for a user who may not be there, so the log is ended
// and saved all the same, where it has been kept.
void close_on_stop_signal(QWidget& view, MainWindow& w);

}  // namespace tarvik::qt
