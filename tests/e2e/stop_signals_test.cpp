/*
 * Runs the real program under an X server against the meter simulator: a scripted user sets the
 * Location box and presses CONNECT on tab 1, then a stop signal is sent and the test checks the
 * exit status, the single line the program prints and the log it left. Each case combines a box
 * state, a signal and which folders are blocked by plain files. The fixture blocks them in its
 * constructor, before the program starts. log_place tells where the file should land, and
 * connect_on_tab_1 adds a wait for the message box when something is blocked.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "program_under_x.h"
#include "support/meter_sim_process.h"
#include "support/xls_read_back.h"

namespace tarvik {
namespace {

using namespace std::chrono_literals;
using testing::Box;
using testing::ChildProcess;
using testing::file_text;

// The places that cannot take the log, a file standing where their folder would be.
enum class Blocked { nothing, log_folder, both_folders };

// name names both the test and its temporary folder, so each case's name must be unique and usable
// in a file name; blocked defaults to nothing, so the nine BoxStates cases block no folder.
struct SignalCase {
    const char* name;
    Box box;
    int signal;
    Blocked blocked = Blocked::nothing;
};

// Lets gtest show the case's name in its messages, not the struct's raw bytes.
void PrintTo(const SignalCase& c, std::ostream* out) {
    *out << c.name;
}

class StopSignal : public ::testing::TestWithParam<SignalCase> {
  protected:
    // Runs before the test body starts the program, so the program meets the blocking files from
    // its first save on.
    StopSignal() {
        if (GetParam().blocked != Blocked::nothing) block(program.log_folder);
        // Blocking the fallback folder's parent also keeps the fallback folder from being made
        // beneath it.
        if (GetParam().blocked == Blocked::both_folders) {
            block(program.fallback_folder.parent_path());
        }
    }
    ~StopSignal() override { std::filesystem::remove_all(folder); }

    // A regular file at `place` makes any attempt to create a folder there fail; the parent
    // folders are made first so the file can be written.
    static void block(const std::filesystem::path& place) {
        std::filesystem::create_directories(place.parent_path());
        std::ofstream(place) << "not a folder";
    }

    // Where the log's file goes: the log folder, else the fallback folder.
    std::filesystem::path log_place() const {
        // With both folders blocked this still returns the fallback folder, but the test body
        // returns before looking there for a file.
        return GetParam().blocked == Blocked::nothing ? program.log_folder
                                                      : program.fallback_folder;
    }

    // Sets "Location:" as the case wants it and presses CONNECT on tab 1; with a place blocked,
    // waits for the box that says so.
    std::vector<std::string> connect_on_tab_1(int port) const {
        // The log folder is given to the steps even when it is blocked, so the program tries it
        // first and has to fall back or give up.
        std::vector<std::string> steps =
            testing::connect_on_tab_1(layout, port, GetParam().box, program.log_folder);
        if (GetParam().blocked != Blocked::nothing) {
            steps.insert(steps.end(), {"shown", "Measurement log"});
        }
        return steps;
    }

    // The process id and the case name keep cases that run side by side out of each other's
    // folders.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("tarvik-stop-signal-" + std::to_string(::getpid()) + "-" + GetParam().name);
    const testing::ProgramHome program{folder / "home"};
    const testing::WindowLayout layout;
};

TEST_P(StopSignal, EndsTheProgramWithTheLogSavedWholeAndSaysWhereItIs) {
    const testing::XServer x(folder / "xvfb.log");
    if (x.display().empty()) {
        GTEST_SKIP() << "Xvfb cannot run here: " << file_text(folder / "xvfb.log");
    }
    MeterSimProcess meter;
    ChildProcess monitor({TARVIK_MONITOR}, program.environment(x.display()),
                         folder / "program.log");
    ChildProcess user(connect_on_tab_1(meter.port()), {{"DISPLAY", x.display()}},
                      folder / "user.log");
    // A scripted user that cannot make X input skips the test rather than failing it.
    const std::optional<int> typed = user.wait(60s);
    if (typed == testing::x_input_unavailable) {
        GTEST_SKIP() << "no X input can be made here: " << file_text(folder / "user.log");
    }
    ASSERT_EQ(typed, 0) << file_text(folder / "user.log");
    // With both folders blocked no file ever appears, so there is nothing to wait for.
    if (GetParam().blocked != Blocked::both_folders) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (testing::ProgramHome::logs_in(log_place()).empty() &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
        }
        ASSERT_EQ(testing::ProgramHome::logs_in(log_place()).size(), 1u)
            << "the log is on disk a second after CONNECT";
    }
    // Three more seconds of logging give at least one whole scan, which the row count below
    // checks.
    std::this_thread::sleep_for(3s);

    monitor.send(GetParam().signal);
    // 128 plus the signal number is how a shell reports a process ended by that signal: SIGTERM,
    // 15, gives 143.
    EXPECT_EQ(monitor.wait(30s), 128 + GetParam().signal) << "ended by the signal";

    const std::string terminal = file_text(folder / "program.log");
    if (GetParam().blocked == Blocked::both_folders) {
        EXPECT_TRUE(terminal.starts_with("Measurement log: The log could not be saved in " +
                                         program.log_folder.string() + " nor in " +
                                         program.fallback_folder.string() + " ("))
            << terminal;
        EXPECT_TRUE(terminal.ends_with(") and is lost.\n")) << terminal;
        // A single newline means the loss line is the only output the program printed.
        EXPECT_EQ(std::ranges::count(terminal, '\n'), 1) << "nothing else, Qt included";
        return;
    }
    const std::vector<std::filesystem::path> saved = testing::ProgramHome::logs_in(log_place());
    ASSERT_EQ(saved.size(), 1u);
    // The whole output must equal this one line naming the saved file.
    EXPECT_EQ(terminal, "Measurement log: The log was saved as " + saved.front().string() + ".\n")
        << "it says where the log is, and nothing else, Qt included";
    const testing::XlsBook book = testing::read_xls(saved.front());
    EXPECT_TRUE(book.warnings.empty());
    // The start block comes first; the first parameter row, Volts1 at register 30001, is at row
    // 10.
    EXPECT_EQ(book.row(0, 2)[0], "Connection Established Timing");
    EXPECT_EQ(book.row(0, 10)[0], "Volts1");
    EXPECT_EQ(book.row(0, 10)[1], "30001");
    const int last = book.sheets.at(0).rows;
    EXPECT_GT(last, 10 + 271) << "a whole scan at least";
    // The end block's title sits two rows above the sheet's last row, which holds the stop time.
    EXPECT_EQ(book.row(0, last - 2)[0], "Connection Termination Timing");
    EXPECT_EQ(book.row(0, last)[0], "Stop Time:");
}

// The nine cases cover three box states, each with the three stop signals.
INSTANTIATE_TEST_SUITE_P(
    BoxStates, StopSignal,
    ::testing::Values(SignalCase{"GeneratedNameInterrupt", Box::generated_name, SIGINT},
                      SignalCase{"GeneratedNameTerminate", Box::generated_name, SIGTERM},
                      SignalCase{"GeneratedNameHangUp", Box::generated_name, SIGHUP},
                      SignalCase{"EmptiedInterrupt", Box::emptied, SIGINT},
                      SignalCase{"EmptiedTerminate", Box::emptied, SIGTERM},
                      SignalCase{"EmptiedHangUp", Box::emptied, SIGHUP},
                      SignalCase{"LogFolderOnlyInterrupt", Box::log_folder_only, SIGINT},
                      SignalCase{"LogFolderOnlyTerminate", Box::log_folder_only, SIGTERM},
                      SignalCase{"LogFolderOnlyHangUp", Box::log_folder_only, SIGHUP}),
    [](const auto& test) { return std::string(test.param.name); });

// The box that says where the first save put the log, or that no place took it, is still open
// when the signal comes.
INSTANTIATE_TEST_SUITE_P(WithAMessageBoxOpen, StopSignal,
                         ::testing::Values(SignalCase{"SavedElsewhere", Box::generated_name,
                                                      SIGTERM, Blocked::log_folder},
                                           SignalCase{"NoPlaceTakesIt", Box::emptied, SIGINT,
                                                      Blocked::both_folders}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tarvik
