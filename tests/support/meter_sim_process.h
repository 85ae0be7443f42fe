#pragma once

#include <sys/types.h>

#include <csignal>
#include <string>
#include <vector>

// The built simulator program.
const char* meter_sim_executable();

// A started simulator and the read end of the pipe that carries one of its output streams.
struct MeterSimChild {
    pid_t pid = -1;
    int output_fd = -1;
};

// Starts the simulator with `args` (program name not included), its file descriptor
// `piped_stream` (STDOUT_FILENO or STDERR_FILENO) writing into a new pipe. Throws
// std::runtime_error when it cannot be started.
MeterSimChild spawn_meter_sim(std::vector<std::string> args, int piped_stream);

// Runs tools/meter-sim as a child process for a test: starts it on 127.0.0.1, learns its port
// from the line it prints, and stops it with a signal.
class MeterSimProcess {
  public:
    // Port 0 lets the kernel choose a free port. Throws std::runtime_error when the simulator
    // does not report that it listens.
    explicit MeterSimProcess(std::vector<std::string> extra_args = {}, int port = 0);
    ~MeterSimProcess();
    MeterSimProcess(const MeterSimProcess&) = delete;
    MeterSimProcess& operator=(const MeterSimProcess&) = delete;

    int port() const { return port_; }
    bool running() const { return pid_ > 0; }

    // Sends the signal and waits for the exit (killing it if it does not go within a few
    // seconds). Returns the exit status as a shell shows it: the exit code, or 128 + the number
    // of the signal that ended it; -1 when it was not running.
    int stop(int signal_number = SIGTERM);

    // Starts it again on the same port, for tests where the meter goes away mid-session.
    void restart();

  private:
    void start(int port);

    std::vector<std::string> extra_args_;
    int port_ = 0;
    pid_t pid_ = -1;
    int stdout_fd_ = -1;
};
