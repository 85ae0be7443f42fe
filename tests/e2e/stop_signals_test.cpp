#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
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
#include "connection/tab_reminders.h"
#include "connection/window_events.h"
#include "support/meter_sim_process.h"
#include "support/recording_dialogs.h"
#include "support/scripted_socket.h"
#include "support/virtual_loop.h"
#include "support/xls_read_back.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::file_text;

constexpr int twips_per_pixel = 15;
constexpr int x_input_unavailable = 2;

// A private X server, for the real program's window; no display when Xvfb cannot run here.
class XServer {
  public:
    explicit XServer(const std::filesystem::path& log) {
        int ends[2];
        if (::pipe(ends) != 0) return;
        ::fcntl(ends[0], F_SETFD, FD_CLOEXEC);
        try {
            server_.emplace(
                std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(ends[1]), "-screen",
                                         "0", "1366x768x24", "-nolisten", "tcp"},
                std::map<std::string, std::string>{}, log);
        } catch (const std::runtime_error&) {
        }
        ::close(ends[1]);
        std::string number;
        pollfd polled{ends[0], POLLIN, 0};
        char digit = 0;
        while (server_ && ::poll(&polled, 1, 10'000) > 0 && ::read(ends[0], &digit, 1) == 1 &&
               digit != '\n') {
            number += digit;
        }
        ::close(ends[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~XServer() {
        if (!server_) return;
        server_->send(SIGTERM);
        server_->wait(5s);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& display() const { return display_; }

  private:
    std::optional<ChildProcess> server_;
    std::string display_;
};

// Where the real program draws its controls: the window model places them.
class WindowLayout {
  public:
    WindowLayout() { open_main_window(model_); }

    // The centre of a control of the connection bar.
    std::string centre(const Control& control) const {
        const TwipsRect at = control.rect();
        return pixels(at.left + at.width / 2) + " " + pixels(at.top + at.height / 2);
    }
    // A point on the first tab's caption.
    std::string first_tab() const {
        return pixels(model_.SSTab1.rect().left + 225) + " " +
               pixels(model_.SSTab1.rect().top + 180);
    }
    // The button of an option button in a frame of a tab page.
    std::string option_button(const Control& option, const Control& frame) const {
        const TwipsRect at = option.rect();
        return pixels(frame.rect().left + model_.SSTab1.rect().left + at.left + 150) + " " +
               pixels(frame.rect().top + model_.SSTab1.rect().top + at.top + at.height / 2);
    }
    const MainWindow& model() const { return model_; }

  private:
    static std::string pixels(double twips) {
        return std::to_string(static_cast<int>(twips / twips_per_pixel));
    }

    testing::VirtualLoop loop_;
    testing::RecordingDialogs dialogs_;
    testing::ScriptedSocket socket_;
    MainWindow model_{{loop_, loop_, dialogs_, socket_, {19200, 16200}, "", ""}};
};

// What "Location:" holds when CONNECT is pressed: the name CONNECT generates, nothing (the user
// emptied it) or the log folder alone. With the last two, closing the window asks for a name.
enum class Box { generated_name, emptied, log_folder_only };

// The places that cannot take the log, a file standing where their folder would be.
enum class Blocked { nothing, log_folder, both_folders };

struct SignalCase {
    const char* name;
    Box box;
    int signal;
    Blocked blocked = Blocked::nothing;
};

void PrintTo(const SignalCase& c, std::ostream* out) {
    *out << c.name;
}

class StopSignal : public ::testing::TestWithParam<SignalCase> {
  protected:
    StopSignal() {
        std::filesystem::create_directories(home);
        std::filesystem::permissions(home, std::filesystem::perms::owner_all);
        if (GetParam().blocked != Blocked::nothing) block(log_folder);
        if (GetParam().blocked == Blocked::both_folders) block(fallback_folder.parent_path());
    }
    ~StopSignal() override { std::filesystem::remove_all(folder); }

    static void block(const std::filesystem::path& place) {
        std::filesystem::create_directories(place.parent_path());
        std::ofstream(place) << "not a folder";
    }

    static std::vector<std::filesystem::path> logs_in(const std::filesystem::path& place) {
        std::vector<std::filesystem::path> found;
        std::error_code missing;
        for (const auto& entry : std::filesystem::directory_iterator(place, missing)) {
            if (entry.path().extension() == ".xls") found.push_back(entry.path());
        }
        return found;
    }

    // Where the log's file goes: the log folder, else the fallback folder.
    std::filesystem::path log_place() const {
        return GetParam().blocked == Blocked::nothing ? log_folder : fallback_folder;
    }

    // Sets "Location:" as the case wants it, types the meter's address, goes to tab 1 (answering
    // its reminder) and presses CONNECT; with a place blocked, waits for the box that says so.
    std::vector<std::string> connect_on_tab_1(int port) const {
        const MainWindow& w = layout.model();
        std::vector<std::string> steps{"/usr/bin/python3", X_INPUT_SCRIPT, "window", w.caption};
        const auto add = [&steps](std::initializer_list<std::string> more) {
            steps.insert(steps.end(), more);
        };
        const auto click = [&add](const std::string& point) {
            add({"click", point.substr(0, point.find(' ')), point.substr(point.find(' ') + 1)});
        };
        if (GetParam().box == Box::emptied) {
            click(layout.centre(w.excel_address));
            add({"type", "x", "key", "BackSpace"});
        } else if (GetParam().box == Box::log_folder_only) {
            click(layout.centre(w.excel_address));
            add({"type", (log_folder / "").string()});
        }
        click(layout.centre(w.txtHost));
        add({"type", "127.0.0.1"});
        click(layout.centre(w.txtPort));
        add({"key", "End"});
        for (int i = 0; i < 5; ++i) add({"key", "BackSpace"});
        add({"type", std::to_string(port)});
        // The tab bar takes no focus from a click; an option button on tab 0 does, and from
        // there Ctrl+Tab goes to the next tab.
        click(layout.first_tab());
        click(layout.option_button(w.read_select, w.Frame2));
        const std::string reminder = tab_reminder(tab_read_only_3x).title;
        add({"key", "ctrl+Tab", "shown", reminder, "key", "Return", "gone", reminder});
        click(layout.centre(w.cmdConnect));
        if (GetParam().blocked != Blocked::nothing) add({"shown", "Measurement log"});
        return steps;
    }

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("tarvik-stop-signal-" + std::to_string(::getpid()) + "-" + GetParam().name);
    const std::filesystem::path home = folder / "home";
    const std::filesystem::path log_folder = home / "TARVIK_LOG_FILES";
    const std::filesystem::path fallback_folder = home / "data" / "tarvik" / "TARVIK_LOG_FILES";
    WindowLayout layout;
};

TEST_P(StopSignal, EndsTheProgramWithTheLogSavedWholeAndSaysWhereItIs) {
    const XServer x(folder / "xvfb.log");
    if (x.display().empty()) {
        GTEST_SKIP() << "Xvfb cannot run here: " << file_text(folder / "xvfb.log");
    }
    MeterSimProcess meter;
    ChildProcess program({TARVIK_MONITOR},
                         {{"DISPLAY", x.display()},
                          {"QT_QPA_PLATFORM", "xcb"},
                          {"HOME", home.string()},
                          {"XDG_DATA_HOME", (home / "data").string()},
                          {"XDG_RUNTIME_DIR", home.string()}},
                         folder / "program.log");
    ChildProcess user(connect_on_tab_1(meter.port()), {{"DISPLAY", x.display()}},
                      folder / "user.log");
    const std::optional<int> typed = user.wait(60s);
    if (typed == x_input_unavailable) {
        GTEST_SKIP() << "no X input can be made here: " << file_text(folder / "user.log");
    }
    ASSERT_EQ(typed, 0) << file_text(folder / "user.log");
    if (GetParam().blocked != Blocked::both_folders) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (logs_in(log_place()).empty() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
        }
        ASSERT_EQ(logs_in(log_place()).size(), 1u) << "the log is on disk a second after CONNECT";
    }
    std::this_thread::sleep_for(3s);

    program.send(GetParam().signal);
    EXPECT_EQ(program.wait(30s), 128 + GetParam().signal) << "ended by the signal";

    const std::string terminal = file_text(folder / "program.log");
    if (GetParam().blocked == Blocked::both_folders) {
        EXPECT_TRUE(terminal.starts_with("Measurement log: The log could not be saved in " +
                                         log_folder.string() + " nor in " +
                                         fallback_folder.string() + " ("))
            << terminal;
        EXPECT_TRUE(terminal.ends_with(") and is lost.\n")) << terminal;
        EXPECT_EQ(std::ranges::count(terminal, '\n'), 1) << "nothing else, Qt included";
        return;
    }
    const std::vector<std::filesystem::path> saved = logs_in(log_place());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(terminal, "Measurement log: The log was saved as " + saved.front().string() + ".\n")
        << "it says where the log is, and nothing else, Qt included";
    const testing::XlsBook book = testing::read_xls(saved.front());
    EXPECT_TRUE(book.warnings.empty());
    EXPECT_EQ(book.row(0, 2)[0], "Connection Established Timing");
    EXPECT_EQ(book.row(0, 10)[0], "Volts1");
    EXPECT_EQ(book.row(0, 10)[1], "30001");
    const int last = book.sheets.at(0).rows;
    EXPECT_GT(last, 10 + 271) << "a whole scan at least";
    EXPECT_EQ(book.row(0, last - 2)[0], "Connection Termination Timing");
    EXPECT_EQ(book.row(0, last)[0], "Stop Time:");
}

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
