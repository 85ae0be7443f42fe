#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "program_under_x.h"
#include "support/logged_values.h"
#include "support/meter_sim_process.h"
#include "support/xls_read_back.h"

namespace tarvik {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::file_text;

// Each flush of a log file takes this long: the closing save is still running when a second
// signal comes, or the terminal goes, a moment after the first.
constexpr const char* slow_flush_ms = "1500";

// The exit status of `pid` as a shell shows it, once it has ended and come to this process
// (an orphan comes here once its parent has gone, as this process reaps orphans); nullopt when
// it has not by the deadline.
std::optional<int> wait_for_end(pid_t pid, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(10ms);
    }
    return std::nullopt;
}

// An interactive shell on a pseudo-terminal of the test's own, as in a terminal window.
class TerminalShell {
  public:
    explicit TerminalShell(const std::map<std::string, std::string>& environment) {
        std::vector<std::string> variables;
        for (const auto& [name, value] : environment) variables.push_back(name + "=" + value);
        variables.emplace_back("PATH=/usr/bin:/bin");
        std::vector<char*> envp;
        for (std::string& variable : variables) envp.push_back(variable.data());
        envp.push_back(nullptr);
        // What the shell starts is reaped here once the shell has gone.
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
        shell_ = ::forkpty(&terminal_, nullptr, nullptr, nullptr);
        if (shell_ == 0) {
            const char* argv[] = {"bash", "--norc", "--noprofile", "-i", nullptr};
            ::execve("/bin/bash", const_cast<char* const*>(argv), envp.data());
            ::_exit(127);
        }
    }
    ~TerminalShell() {
        close();
        if (shell_ > 0 && !wait_for_end(shell_, 5s)) {
            ::kill(shell_, SIGKILL);
            wait_for_end(shell_, 5s);
        }
    }
    TerminalShell(const TerminalShell&) = delete;
    TerminalShell& operator=(const TerminalShell&) = delete;

    bool started() const { return shell_ > 0 && terminal_ >= 0; }

    // Types a command line at the prompt.
    void type(const std::string& line) const {
        const std::string typed = line + "\n";
        [[maybe_unused]] const ssize_t written = ::write(terminal_, typed.data(), typed.size());
    }

    // The terminal window closes.
    void close() {
        if (terminal_ >= 0) ::close(terminal_);
        terminal_ = -1;
    }

  private:
    pid_t shell_ = -1;
    int terminal_ = -1;
};

// The real program logs tab 1 against the meter simulator on a disk slow to flush; then stop
// signals come while the closing save runs.
class SignalsDuringTheClosingSave : public ::testing::Test {
  protected:
    ~SignalsDuringTheClosingSave() override { std::filesystem::remove_all(folder); }

    std::map<std::string, std::string> environment() const {
        std::map<std::string, std::string> variables = program.environment(x.display());
        variables["LD_PRELOAD"] = SLOW_LOG_FSYNC_LIBRARY;
        variables["SLOW_LOG_FSYNC_MS"] = slow_flush_ms;
        return variables;
    }

    // Presses CONNECT on tab 1, waits for the log's first save and lets it log a few seconds
    // more. Skips the test where this machine can run no X server or make no X input.
    void connect_and_log() {
        if (x.display().empty()) {
            GTEST_SKIP() << "Xvfb cannot run here: " << file_text(folder / "xvfb.log");
        }
        ChildProcess user(
            testing::connect_on_tab_1(layout, meter.port(), testing::Box::generated_name,
                                      program.log_folder),
            {{"DISPLAY", x.display()}}, folder / "user.log");
        const std::optional<int> typed = user.wait(60s);
        if (typed == testing::x_input_unavailable) {
            GTEST_SKIP() << "no X input can be made here: " << file_text(folder / "user.log");
        }
        ASSERT_EQ(typed, 0) << file_text(folder / "user.log");
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (logs().empty() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
        }
        ASSERT_EQ(logs().size(), 1u) << "the log is on disk after its first save";
        std::this_thread::sleep_for(4s);
    }

    // Stops the meter where it stands and counts the values it has served: two registers a
    // value, in each read of input registers it answered. What it sent has reached the program
    // by the time the count is taken.
    int freeze_meter_and_count_served() {
        meter.freeze();
        std::this_thread::sleep_for(500ms);
        int values = 0;
        while (const std::optional<std::string> answered =
                   meter.wait_for_report("answered 4/", 0ms)) {
            values += std::stoi(answered->substr(answered->find(" x") + 2)) / 2;
        }
        EXPECT_GT(values, 271) << "a whole scan at least";
        return values;
    }

    std::vector<std::filesystem::path> logs() const {
        return testing::ProgramHome::logs_in(program.log_folder);
    }

    // The log read back holds every value the meter served, each its own register's, and ends
    // with its end block.
    testing::XlsBook expect_whole_log(int served) const {
        EXPECT_EQ(logs().size(), 1u);
        if (logs().empty()) return {};
        testing::XlsBook book = testing::read_xls(logs().front());
        EXPECT_TRUE(book.warnings.empty());
        const testing::LoggedValues logged = testing::tab1_logged_values(book);
        EXPECT_EQ(logged.values, served) << "every value the meter served";
        RecordProperty("values_served", served);
        RecordProperty("values_kept", logged.values);
        EXPECT_EQ(logged.wrong, 0);
        const int last = book.sheets.at(0).rows;
        EXPECT_EQ(book.row(0, last - 2)[0], "Connection Termination Timing");
        EXPECT_EQ(book.row(0, last)[0], "Stop Time:");
        return book;
    }

    std::string saved_line() const {
        return "Measurement log: The log was saved as " + logs().front().string() + ".\n";
    }

    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("tarvik-signal-repeats-" + std::to_string(::getpid()));
    const testing::ProgramHome program{folder / "home"};
    const testing::WindowLayout layout;
    const testing::XServer x{folder / "xvfb.log"};
    MeterSimProcess meter{{"--report-requests"}};
};

class SignalTwice : public SignalsDuringTheClosingSave,
                    public ::testing::WithParamInterface<int> {};

TEST_P(SignalTwice, TheSecondLeavesTheClosingSaveWholeAndTheFirstSetsTheExitStatus) {
    const int signal = GetParam();
    ChildProcess monitor({TARVIK_MONITOR}, environment(), folder / "terminal.log");
    connect_and_log();
    if (IsSkipped() || HasFatalFailure()) return;
    const int served = freeze_meter_and_count_served();

    monitor.send(signal);
    std::this_thread::sleep_for(100ms);
    monitor.send(signal);
    EXPECT_EQ(monitor.wait(30s), 128 + signal) << "ended by the first signal";

    expect_whole_log(served);
    EXPECT_EQ(file_text(folder / "terminal.log"), saved_line());
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTwice, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& test) {
                             return std::string(test.param == SIGINT ? "Interrupt" : "Terminate");
                         });

TEST_F(SignalsDuringTheClosingSave, ATerminalClosedUnderTheProgramLeavesItsLogWhole) {
    TerminalShell shell(environment());
    ASSERT_TRUE(shell.started());
    // A shell takes a moment to end once it has passed the hang-up on to its job (it saves its
    // history, runs its exit trap); the system hangs the job up again as the shell ends.
    shell.type("trap 'sleep 0.5' EXIT");
    const std::filesystem::path pid_file = folder / "program.pid";
    // The shell runs the program as its foreground job, as scripts/run.sh's last line does.
    shell.type("sh -c 'echo $$ > " + pid_file.string() + "; exec " + TARVIK_MONITOR + "'");
    connect_and_log();
    if (IsSkipped() || HasFatalFailure()) return;
    const pid_t monitor = std::stoi(file_text(pid_file));
    const int served = freeze_meter_and_count_served();

    shell.close();
    const std::optional<int> status = wait_for_end(monitor, 30s);
    if (!status) ::kill(monitor, SIGKILL);
    EXPECT_EQ(status, 128 + SIGHUP) << "ended by the hang-up";

    expect_whole_log(served);
}

// The meter serves, or nothing listens at its address, so that no connection ever comes up.
enum class Meter { serving, refusing };

void PrintTo(Meter meter, std::ostream* out) {
    *out << (meter == Meter::serving ? "serving" : "refusing");
}

class StandardErrorGone : public SignalsDuringTheClosingSave,
                          public ::testing::WithParamInterface<Meter> {};

TEST_P(StandardErrorGone, TheProgramEndsAsSignalledWithItsLogWhole) {
    if (GetParam() == Meter::refusing) meter.stop();
    const std::filesystem::path pipe = folder / "standard-error";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ChildProcess monitor({TARVIK_MONITOR}, environment(), pipe);
    connect_and_log();
    ::close(reader);
    if (IsSkipped() || HasFatalFailure()) return;
    const int served = GetParam() == Meter::serving ? freeze_meter_and_count_served() : 0;

    monitor.send(SIGTERM);
    EXPECT_EQ(monitor.wait(30s), 128 + SIGTERM)
        << "the line naming the log finds nobody to read it, and the program ends as signalled";

    const testing::XlsBook book = expect_whole_log(served);
    if (GetParam() == Meter::refusing) {
        EXPECT_GT(testing::tab1_logged_values(book).failures, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Meters, StandardErrorGone,
                         ::testing::Values(Meter::serving, Meter::refusing), [](const auto& test) {
                             return std::string(test.param == Meter::serving ? "Serving"
                                                                             : "Refusing");
                         });

}  // namespace
}  // namespace tarvik
