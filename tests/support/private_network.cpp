/*
 * Gives a test a network of its own. run_in_private_network forks a child that enters a new user
 * and network namespace, brings up loopback with the ip command and runs the body. The body's
 * report comes back through a pipe, and the parent maps the child's exit code to success, failure
 * or refusal. FarNetwork adds a second namespace, held open by a paused child, joined to the first
 * by a veth pair, and moves the calling thread between the two with setns so that commands and
 * processes start on either side. tcp_connects_made reads the namespace's TCP counters.
 */
#include "support/private_network.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr auto run_timeout = std::chrono::seconds(30);
// The parent turns refused_exit into a refusal rather than a failure, and a killed child gives
// neither.
constexpr int succeeded_exit = 0;
constexpr int failed_exit = 1;
constexpr int refused_exit = 3;
constexpr const char* ip_command = "/usr/sbin/ip";

// The kernel or the sandbox we run in does not let us make the namespace.
class NamespaceRefused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

void write_proc_file(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    const bool written =
        fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const int error = errno;
    if (fd >= 0) {
        ::close(fd);
    }
    if (!written) {
        // Any failure here counts as the namespace being refused, not as a test failure.
        throw NamespaceRefused("writing " + path + ": " + std::strerror(error));
    }
}

void run_ip(std::vector<std::string> args) {
    args.insert(args.begin(), ip_command);
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, ip_command, nullptr, nullptr, argv.data(), environ);
    int status = 0;
    // A failed spawn, a non-zero exit and a death by signal all throw.
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::string command;
        for (const auto& arg : args) {
            command += arg + " ";
        }
        throw std::runtime_error(command + "failed (iproute2 is needed for this test)");
    }
}

// What `unshare -rn` and the two ip commands do: a network namespace owned by a user namespace
// in which we are root, so that we may configure it.
void enter_private_network() {
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) {
        throw NamespaceRefused(std::string("unshare(CLONE_NEWUSER | CLONE_NEWNET): ") +
                               std::strerror(errno));
    }
    // An unprivileged process must deny setgroups before it may write gid_map. Each map makes one
    // id, the test's uid or gid, root inside.
    write_proc_file("/proc/self/setgroups", "deny");
    write_proc_file("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
    write_proc_file("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    run_ip({"link", "set", "lo", "up"});
    run_ip({"route", "add", "broadcast", "255.255.255.255", "dev", "lo", "table", "local"});
}

[[noreturn]] void run_child(int report_fd, const std::function<std::string()>& body) {
    int code = succeeded_exit;
    std::string report;
    try {
        enter_private_network();
        report = body();
        // A failure recorded in here (a Qt warning, say) would otherwise end with the child.
        if (::testing::Test::HasFailure()) {
            code = failed_exit;
            report += " (a failure was recorded in the private network)";
        }
    } catch (const NamespaceRefused& refusal) {
        code = refused_exit;
        report = refusal.what();
    } catch (const std::exception& error) {
        code = failed_exit;
        report = error.what();
    }
    // Loops because a pipe write may take only part of the text. A failed write drops the rest.
    for (std::size_t sent = 0; sent < report.size();) {
        const ssize_t wrote = ::write(report_fd, report.data() + sent, report.size() - sent);
        if (wrote <= 0) {
            break;
        }
        sent += static_cast<std::size_t>(wrote);
    }
    // Leaves at once: the test program's exit handlers belong to the parent.
    ::_exit(code);
}

// Appends everything the child writes to `report`; false when the time was up before the
// child closed the pipe.
bool read_report(int fd, std::string& report) {
    const auto deadline = std::chrono::steady_clock::now() + run_timeout;
    while (true) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd polled{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&polled, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        std::array<char, 512> chunk{};
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        // The stream ends once every write end is closed, that is when the child has exited. The
        // parent has closed its own, and O_CLOEXEC keeps programs the child executes from holding
        // one.
        if (got <= 0) {
            return true;
        }
        report.append(chunk.data(), static_cast<std::size_t>(got));
    }
}

}  // namespace

PrivateNetworkRun run_in_private_network(const std::function<std::string()>& body) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    std::fflush(nullptr);  // or the child would write the parent's buffered output again
    const pid_t pid = ::fork();
    if (pid < 0) {
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    if (pid == 0) {
        ::close(ends[0]);
        run_child(ends[1], body);
    }
    ::close(ends[1]);
    PrivateNetworkRun run;
    // Without the parent's write end closed just before, this read would never see the end of the
    // stream.
    const bool finished = read_report(ends[0], run.output);
    ::close(ends[0]);
    // On timeout the child is killed, so the waitpid below does not block. The code becomes -1,
    // and the run neither succeeds nor counts as refused.
    if (!finished) {
        ::kill(pid, SIGKILL);
        run.output += " (killed after " + std::to_string(run_timeout.count()) + " s)";
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const int code = finished && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == refused_exit) {
        run.refused = run.output;
    }
    run.succeeded = code == succeeded_exit;
    return run;
}

long tcp_connects_made() {
    std::ifstream snmp("/proc/net/snmp");
    std::string names;
    std::string values;
    // /proc/net/snmp gives TCP two lines beginning "Tcp:", names then values. The loop stops at
    // the names line, the next line holds the values, and the two are paired word by word.
    while (std::getline(snmp, names) && !names.starts_with("Tcp:")) {
    }
    std::getline(snmp, values);
    std::istringstream name_words(names);
    std::istringstream value_words(values);
    std::string name;
    std::string value;
    while (name_words >> name && value_words >> value) {
        if (name == "ActiveOpens") return std::stol(value);
    }
    return -1;
}

namespace {

constexpr const char* near_link = "near0";
constexpr const char* far_link = "far0";
constexpr const char* near_hardware_address = "02:00:00:00:09:01";
constexpr const char* far_hardware_address = "02:00:00:00:09:02";

void enter_namespace(int fd) {
    if (::setns(fd, CLONE_NEWNET) != 0) {
        throw std::runtime_error(std::string("setns: ") + std::strerror(errno));
    }
}

int open_namespace(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw NamespaceRefused("open " + path + ": " + std::strerror(errno));
    }
    return fd;
}

}  // namespace

FarNetwork::FarNetwork(AddressLookup lookup) : lookup_(lookup) {
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    std::fflush(nullptr);
    // The holder child only keeps the far namespace alive. PR_SET_PDEATHSIG kills it if its parent
    // ends first; otherwise the destructor kills and reaps it.
    holder_ = ::fork();
    if (holder_ == 0) {
        // Lives in the far namespace until its parent ends.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // One byte tells the parent whether its unshare worked.
        const char made = ::unshare(CLONE_NEWNET) == 0 ? 1 : 0;
        [[maybe_unused]] const ssize_t told = ::write(ready[1], &made, 1);
        while (true) ::pause();
    }
    ::close(ready[1]);
    char made = 0;
    // If the fork failed or the child died before writing, no write end is left and read returns
    // 0, so told is false.
    const bool told = ::read(ready[0], &made, 1) == 1;
    ::close(ready[0]);
    if (holder_ < 0 || !told || made == 0) {
        throw NamespaceRefused("no second network namespace");
    }
    // thread-self, because setns switches only the calling thread; run_inside returns the thread
    // here.
    near_namespace_ = open_namespace("/proc/thread-self/ns/net");
    far_namespace_ = open_namespace("/proc/" + std::to_string(holder_) + "/ns/net");
    try {
        // The veth pair is made here and its far end moved into the holder's namespace by pid. Its
        // set hardware addresses are the ones fix_hardware_addresses pins.
        run_ip({"link", "add", near_link, "address", near_hardware_address, "type", "veth", "peer",
                "name", far_link, "address", far_hardware_address, "netns",
                std::to_string(holder_)});
    } catch (const std::runtime_error& error) {
        throw NamespaceRefused(error.what());
    }
    run_ip({"addr", "add", std::string(near_address) + "/24", "dev", near_link});
    run_ip({"link", "set", near_link, "up"});
    run_inside([] {
        run_ip({"link", "set", "lo", "up"});
        run_ip({"addr", "add", std::string(far_address) + "/24", "dev", far_link});
        run_ip({"link", "set", far_link, "up"});
    });
    fix_hardware_addresses();
}

void FarNetwork::fix_hardware_addresses() const {
    if (lookup_ != AddressLookup::fixed) return;
    // Permanent neighbour entries on both ends mean no frame waits on an address lookup. With
    // AddressLookup::ordinary the kernel looks addresses up itself.
    run_ip({"neigh", "replace", far_address, "lladdr", far_hardware_address, "dev", near_link,
            "nud", "permanent"});
    run_inside([] {
        run_ip({"neigh", "replace", near_address, "lladdr", near_hardware_address, "dev", far_link,
                "nud", "permanent"});
    });
}

FarNetwork::~FarNetwork() {
    // Killing the holder lets its namespace go once no descriptor refers to it, and both
    // descriptors are closed next.
    if (holder_ > 0) {
        ::kill(holder_, SIGKILL);
        ::waitpid(holder_, nullptr, 0);
    }
    if (near_namespace_ >= 0) ::close(near_namespace_);
    if (far_namespace_ >= 0) ::close(far_namespace_);
}

void FarNetwork::run_inside(const std::function<void()>& start) const {
    // Processes started while the thread is switched inherit the far namespace. The near one is
    // restored on every exit, an exception included.
    enter_namespace(far_namespace_);
    try {
        start();
    } catch (...) {
        enter_namespace(near_namespace_);
        throw;
    }
    enter_namespace(near_namespace_);
}

void FarNetwork::unplug() const {
    run_inside([] { run_ip({"link", "set", far_link, "down"}); });
}

void FarNetwork::drop_frames() const {
    // Removing the far address leaves the link up, so frames still reach the far end but nothing
    // there answers them. take_frames puts the address back.
    run_inside([] { run_ip({"addr", "del", std::string(far_address) + "/24", "dev", far_link}); });
}

void FarNetwork::take_frames() const {
    run_inside([] { run_ip({"addr", "add", std::string(far_address) + "/24", "dev", far_link}); });
}

void FarNetwork::plug() const {
    run_inside([] { run_ip({"link", "set", far_link, "up"}); });
    // Taking the link down forgot the far end's address entry.
    fix_hardware_addresses();
}
