/*
 * Turns SIGTERM and SIGINT into a byte written to a pipe whose read end the caller watches, so the
 * handler does no more than one write.
 */
#include "stop_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace meter_sim {

namespace {

int signal_write_fd = -1;

void on_stop_signal(int) {
    const int saved_errno = errno;
    const char byte = 1;
    // The write end is non-blocking, so with a full pipe the write fails instead of hanging; the
    // pipe stays readable either way.
    [[maybe_unused]] const auto written = ::write(signal_write_fd, &byte, 1);
    errno = saved_errno;
}

}  // namespace

int install_stop_signal_pipe() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe");
    }
    signal_write_fd = ends[1];

    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    // Calls interrupted by a signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal_number : {SIGTERM, SIGINT}) {
        if (::sigaction(signal_number, &action, nullptr) != 0) {
            throw std::system_error(errno, std::generic_category(), "sigaction");
        }
    }
    return ends[0];
}

}  // namespace meter_sim
