/*
 * Turns the three stop signals into one call made on the event loop. The constructor makes a
 * non-blocking pipe whose write end is a global the handler can reach, and a socket notifier on
 * the read end calls take_in. The callback runs at most once, after which the signals are ignored;
 * the destructor restores the default actions only if it never ran.
 */
#include "qt/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <utility>

namespace tarvik::qt {

namespace {

constexpr std::array stop_signals{SIGINT, SIGTERM, SIGHUP};

// Written by the signal handler, which may use nothing but async-signal-safe calls.
volatile std::sig_atomic_t write_end = -1;

extern "C" void write_signal_number(int signal) {
    const int saved_errno = errno;
    // The number goes through the pipe as a single byte.
    const auto number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(write_end, &number, 1);
    // Restoring errno keeps the interrupted code from seeing an error left by the write.
    errno = saved_errno;
}

void set_action(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls that the signal interrupts resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : stop_signals) ::sigaction(signal, &action, nullptr);
}

}  // namespace

StopSignals::StopSignals(std::function<void(int signal)> on_signal)
    : on_signal_(std::move(on_signal)) {
    int ends[2];
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
        throw std::runtime_error("no pipe for the stop signals");
    }
    read_end_ = ends[0];
    write_end = ends[1];
    notifier_ = std::make_unique<QSocketNotifier>(read_end_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { take_in(); });
    set_action(write_signal_number);
}

StopSignals::~StopSignals() {
    // Once one has been taken in they stay ignored: main raises that one again at the very end.
    if (on_signal_) set_action(SIG_DFL);
    notifier_.reset();
    ::close(write_end);
    write_end = -1;
    ::close(read_end_);
}

void StopSignals::take_in() {
    unsigned char number = 0;
    int first = 0;
    // The non-blocking pipe is drained until read fails, so several signals that arrive together
    // lead to one callback, with the first number.
    while (::read(read_end_, &number, 1) == 1) {
        if (first == 0) first = number;
    }
    if (first == 0 || !on_signal_) return;
    set_action(SIG_IGN);
    // The callback is moved out and cleared before it runs, so no later notification can call it
    // again.
    const auto on_signal = std::move(on_signal_);
    on_signal_ = nullptr;
    on_signal(first);
}

}  // namespace tarvik::qt
