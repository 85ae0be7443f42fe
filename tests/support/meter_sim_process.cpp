/*
 * Runs the meter simulator as a child process with its standard output and standard error on
 * pipes. start spawns it and takes its Modbus and discovery ports from the first line on standard
 * output. Standard error is read on demand into unread_errors_, whose complete lines
 * wait_for_report consumes. stop signals the child, waits for it, drains what is left on standard
 * error and closes both pipes; restart starts it again on the ports it had.
 */
#include "support/meter_sim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

constexpr auto start_timeout = std::chrono::seconds(5);
constexpr auto stop_timeout = std::chrono::seconds(5);
constexpr std::string_view ready_prefix = "listening on ";
constexpr std::string_view discovery_prefix = ", discovery on ";

std::runtime_error failure(const std::string& what) {
    return std::runtime_error("meter-sim: " + what);
}

// Appends what the descriptor yields until `complete` holds for the text, the stream ends or
// the deadline passes (a deadline already passed takes what is there now); false unless
// `complete` held.
template <typename Complete>
bool read_until(int fd, std::string& text, std::chrono::steady_clock::time_point deadline,
                Complete complete) {
    while (!complete(text)) {
        // Rounded up, so a fraction of a millisecond still waits 1 ms. A negative amount is
        // clamped to 0 below, which polls once without waiting.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd polled{fd, POLLIN, 0};
        // A timeout or a poll error, an interrupting signal included, ends the read as incomplete.
        if (::poll(&polled, 1, static_cast<int>(std::max<long long>(left.count(), 0))) <= 0) {
            return false;
        }
        std::array<char, 256> chunk{};
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got <= 0) {
            return false;
        }
        text.append(chunk.data(), static_cast<std::size_t>(got));
    }
    return true;
}

bool has_line(const std::string& text) {
    return text.find('\n') != std::string::npos;
}

// The first line the simulator prints; it prints nothing after it on standard output.
std::string read_first_line(int fd) {
    std::string text;
    read_until(fd, text, std::chrono::steady_clock::now() + start_timeout, has_line);
    // With no newline in time, this is whatever arrived, possibly nothing, and start then rejects
    // it.
    return text.substr(0, text.find('\n'));
}

int port_after(const std::string& line, std::string_view prefix) {
    const auto at = line.find(prefix);
    // std::stoi reads the digits after the prefix and stops at the next other character.
    // "listening on 40211, discovery on 40212" gives 40211 and 40212, and a missing prefix gives
    // 0.
    return at == std::string::npos ? 0 : std::stoi(line.substr(at + prefix.size()));
}

int shell_status(int wait_status) {
    if (WIFEXITED(wait_status)) {
        return WEXITSTATUS(wait_status);
    }
    // A child ended by signal 9 gives 137.
    return 128 + WTERMSIG(wait_status);
}

// The child's status once it has exited; nullopt while it still runs at the deadline.
std::optional<int> wait_for_exit(pid_t pid, std::chrono::steady_clock::duration timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        int status = 0;
        // WNOHANG returns 0 at once while the child runs, so the loop checks every 2 ms. EINTR
        // only retries.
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

MeterSimChild spawn_meter_sim(std::vector<std::string> args,
                              const std::vector<std::string>& environment) {
    // posix_spawn gets this full path; it does not search PATH.
    args.insert(args.begin(), meter_sim_executable());
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> variables = environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view entry(*variable);
        // The name with its "=", such as "HOME=", so an added entry replaces only the variable of
        // exactly that name and not a longer name sharing the prefix.
        const std::string name_and_sign(entry.substr(0, entry.find('=') + 1));
        // An entry added replaces the test's own of that name.
        if (std::ranges::none_of(environment, [&](const std::string& added) {
                return added.starts_with(name_and_sign);
            })) {
            variables.emplace_back(entry);
        }
    }
    std::vector<char*> envp;
    for (auto& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    int out[2];
    int err[2];
    // O_CLOEXEC keeps the test's own ends out of the simulator, and the dup2 actions give it
    // copies on descriptors 1 and 2.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        throw failure(std::string("pipe: ") + std::strerror(errno));
    }
    if (::pipe2(err, O_CLOEXEC) != 0) {
        const int error = errno;
        ::close(out[0]);
        ::close(out[1]);
        throw failure(std::string("pipe: ") + std::strerror(error));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    MeterSimChild child;
    const int spawned =
        ::posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    // The parent's write ends are closed after the spawn, so reads see the end of the stream once
    // the simulator exits.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    // posix_spawn returns its error number instead of setting errno.
    if (spawned != 0) {
        ::close(out[0]);
        ::close(err[0]);
        throw failure(std::string("cannot run ") + meter_sim_executable() + ": " +
                      std::strerror(spawned));
    }
    child.stdout_fd = out[0];
    child.stderr_fd = err[0];
    return child;
}

MeterSimProcess::MeterSimProcess(std::vector<std::string> extra_args, int port,
                                 std::vector<std::string> environment)
    : extra_args_(std::move(extra_args)), environment_(std::move(environment)) {
    start(port, 0);
}

MeterSimProcess::~MeterSimProcess() {
    stop();
}

void MeterSimProcess::start(int port, int discovery_port) {
    std::vector<std::string> args{"--port", std::to_string(port), "--discovery-port",
                                  std::to_string(discovery_port)};
    args.insert(args.end(), extra_args_.begin(), extra_args_.end());
    const MeterSimChild child = spawn_meter_sim(std::move(args), environment_);
    pid_ = child.pid;
    // Both kept open until stop, so the simulator never writes into a closed pipe.
    stdout_fd_ = child.stdout_fd;
    stderr_fd_ = child.stderr_fd;
    // Text drained by an earlier stop would otherwise be able to satisfy a wait_for_report of this
    // run.
    unread_errors_.clear();

    const std::string line = read_first_line(stdout_fd_);
    if (!line.starts_with(ready_prefix)) {
        // stop runs before the message is built, so what the simulator wrote to standard error
        // before it ended is drained into unread_errors_ and shown.
        stop(SIGKILL);
        throw failure("did not report a listening port (got '" + line + "'; standard error '" +
                      unread_errors_ + "')");
    }
    port_ = port_after(line, ready_prefix);
    discovery_port_ = port_after(line, discovery_prefix);
}

std::optional<std::string> MeterSimProcess::wait_for_report(std::string_view text,
                                                            std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        // Each complete line is removed as it is checked, so lines before the match are gone and a
        // later call starts after it. A partial last line stays buffered.
        for (auto newline = unread_errors_.find('\n'); newline != std::string::npos;
             newline = unread_errors_.find('\n')) {
            std::string line = unread_errors_.substr(0, newline);
            unread_errors_.erase(0, newline + 1);
            if (line.find(text) != std::string::npos) {
                return line;
            }
        }
        // Reads until at least one more newline arrives, then rescans. After stop the descriptor
        // is -1, so only buffered lines can match.
        if (stderr_fd_ < 0 || !read_until(stderr_fd_, unread_errors_, deadline, has_line)) {
            return std::nullopt;
        }
    }
}

int MeterSimProcess::stop(int signal_number) {
    if (pid_ <= 0) {
        return -1;
    }
    ::kill(pid_, signal_number);
    // A frozen simulator takes the signal once it goes on.
    thaw();
    // Up to 5 s for the signal, then SIGKILL and 5 s more. -1 results if the child still has not
    // been reaped.
    auto status = wait_for_exit(pid_, stop_timeout);
    if (!status) {
        ::kill(pid_, SIGKILL);
        status = wait_for_exit(pid_, stop_timeout);
    }
    // With pid_ at -1, a later stop, such as the destructor's after an explicit one, returns -1 at
    // once.
    pid_ = -1;
    // What it wrote before it ended stays readable for the failure message of a start.
    read_until(stderr_fd_, unread_errors_, std::chrono::steady_clock::now(),
               [](const std::string&) { return false; });
    ::close(stdout_fd_);
    ::close(stderr_fd_);
    stdout_fd_ = -1;
    stderr_fd_ = -1;
    return status.value_or(-1);
}

void MeterSimProcess::freeze() const {
    // SIGSTOP cannot be caught, so the simulator halts until thaw sends SIGCONT.
    if (pid_ > 0) ::kill(pid_, SIGSTOP);
}

void MeterSimProcess::thaw() const {
    if (pid_ > 0) ::kill(pid_, SIGCONT);
}

void MeterSimProcess::restart() {
    stop();
    // port_ and discovery_port_ hold the ports that were reported, so a run begun on port 0 comes
    // back on the same kernel-chosen ports.
    start(port_, discovery_port_);
}
