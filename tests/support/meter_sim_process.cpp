#include "support/meter_sim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace {

constexpr auto start_timeout = std::chrono::seconds(5);
constexpr auto stop_timeout = std::chrono::seconds(5);
constexpr std::string_view ready_prefix = "listening on ";

std::runtime_error failure(const std::string& what) {
    return std::runtime_error("meter-sim: " + what);
}

// Reads the first line the simulator prints, up to its newline; empty if none came in time.
std::string read_first_line(int fd) {
    const auto deadline = std::chrono::steady_clock::now() + start_timeout;
    std::string line;
    while (line.empty() || line.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd polled{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&polled, 1, static_cast<int>(left.count())) <= 0) {
            return {};
        }
        char byte = 0;
        if (::read(fd, &byte, 1) != 1) {
            return {};
        }
        line.push_back(byte);
    }
    return line;
}

int shell_status(int wait_status) {
    if (WIFEXITED(wait_status)) {
        return WEXITSTATUS(wait_status);
    }
    return 128 + WTERMSIG(wait_status);
}

// The child's status once it has exited; nullopt while it still runs at the deadline.
std::optional<int> wait_for_exit(pid_t pid, std::chrono::steady_clock::duration timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return shell_status(status);
        }
        if (done < 0 && errno != EINTR) {
            return -1;  // no such child any more: nothing left to wait for
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace

const char* meter_sim_executable() {
    return METER_SIM_PATH;
}

MeterSimChild spawn_meter_sim(std::vector<std::string> args, int piped_stream) {
    args.insert(args.begin(), meter_sim_executable());
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        throw failure(std::string("pipe: ") + std::strerror(errno));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], piped_stream);
    MeterSimChild child;
    const int spawned = ::posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (spawned != 0) {
        ::close(ends[0]);
        throw failure(std::string("cannot run ") + meter_sim_executable() + ": " +
                      std::strerror(spawned));
    }
    child.output_fd = ends[0];
    return child;
}

MeterSimProcess::MeterSimProcess(std::vector<std::string> extra_args, int port)
    : extra_args_(std::move(extra_args)) {
    start(port);
}

MeterSimProcess::~MeterSimProcess() {
    stop();
}

void MeterSimProcess::start(int port) {
    std::vector<std::string> args{"--port", std::to_string(port)};
    args.insert(args.end(), extra_args_.begin(), extra_args_.end());
    const MeterSimChild child = spawn_meter_sim(std::move(args), STDOUT_FILENO);
    pid_ = child.pid;
    // Kept open until stop, so the simulator never writes into a closed pipe.
    stdout_fd_ = child.output_fd;

    const std::string line = read_first_line(stdout_fd_);
    if (!line.starts_with(ready_prefix)) {
        stop(SIGKILL);
        throw failure("did not report a listening port (got '" + line + "')");
    }
    port_ = std::stoi(line.substr(ready_prefix.size()));
}

int MeterSimProcess::stop(int signal_number) {
    if (pid_ <= 0) {
        return -1;
    }
    ::kill(pid_, signal_number);
    auto status = wait_for_exit(pid_, stop_timeout);
    if (!status) {
        ::kill(pid_, SIGKILL);
        status = wait_for_exit(pid_, stop_timeout);
    }
    pid_ = -1;
    ::close(stdout_fd_);
    stdout_fd_ = -1;
    return status.value_or(-1);
}

void MeterSimProcess::restart() {
    stop();
    start(port_);
}
