#pragma once

#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The built simulator program.
const char* meter_sim_executable();

// A started simulator and the read ends of the pipes that carry its standard output and its
// standard error.
struct MeterSimChild {
    pid_t pid = -1;
    int stdout_fd = -1;
    int stderr_fd = -1;
};

// Starts the simulator with `args` (program name not included), its environment the test's
// with the NAME=VALUE entries of `environment` added. Throws std::runtime_error when it cannot be
// started.
MeterSimChild spawn_meter_sim(std::vector<std::string> args,
                              const std::vector<std::string>& environment = {});

// Runs tools/meter-sim as a child process for a test: starts it on 127.0.0.1, learns its ports
// from the line it prints, reads what it reports on standard error, and stops it with a signal.
class MeterSimProcess {
  public:
    // Port 0 lets the kernel choose a free port, for the Modbus listener and for the discovery
    // responder, which extra_args may move or switch off. Throws std::runtime_error when the
    // simulator does not report that it listens. `environment` is added to its environment, as
    // spawn_meter_sim adds it.
    explicit MeterSimProcess(std::vector<std::string> extra_args = {}, int port = 0,
                             std::vector<std::string> environment = {});
    ~MeterSimProcess();
    MeterSimProcess(const MeterSimProcess&) = delete;
    MeterSimProcess& operator=(const MeterSimProcess&) = delete;

    int port() const { return port_; }
    // 0 when the simulator runs no discovery responder.
    int discovery_port() const { return discovery_port_; }
    bool running() const { return pid_ > 0; }

    // The next line the simulator writes to standard error that contains `text`, skipping the
    // lines before it; nullopt when none comes within the timeout.
    std::optional<std::string> wait_for_report(
        std::string_view text, std::chrono::milliseconds timeout = std::chrono::seconds(5));

    // Sends the signal and waits for the exit (killing it if it does not go within a few
    // seconds). Returns the exit status as a shell shows it: the exit code, or 128 + the number
    // of the signal that ended it; -1 when it was not running.
    int stop(int signal_number = SIGTERM);

    // Stops it where it stands (SIGSTOP), so that it answers nothing more, and lets it go on.
    void freeze() const;
    void thaw() const;

    // Starts it again on the same ports, for tests where the meter goes away mid-session.
    void restart();

  private:
    void start(int port, int discovery_port);

    std::vector<std::string> extra_args_;
    std::vector<std::string> environment_;
    int port_ = 0;
    int discovery_port_ = 0;
    pid_t pid_ = -1;
    int stdout_fd_ = -1;
    int stderr_fd_ = -1;
    std::string unread_errors_;
};
