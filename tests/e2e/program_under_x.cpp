/*
 * Support for running the real program on a private Xvfb display and driving it through the X
 * input helper. XServer starts Xvfb and learns its display number over a pipe. WindowLayout opens
 * a model window and turns its controls' twip rectangles into pixel points. connect_on_tab_1 turns
 * those points into the helper's command line, and ProgramHome prepares a home folder and the
 * environment the program runs with.
 */
#include "program_under_x.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <stdexcept>

#include "connection/tab_reminders.h"
#include "connection/window_events.h"

namespace tarvik::testing {

namespace {

using namespace std::chrono_literals;

constexpr int twips_per_pixel = 15;

// Truncates toward zero. For example, 1507 twips gives "100".
std::string pixels(double twips) {
    return std::to_string(static_cast<int>(twips / twips_per_pixel));
}

}  // namespace

XServer::XServer(const std::filesystem::path& log) {
    int ends[2];
    // If the pipe fails, there is no server and display() stays empty.
    if (::pipe(ends) != 0) return;
    ::fcntl(ends[0], F_SETFD, FD_CLOEXEC);
    // A failure to start leaves server_ empty, so the read loop below is skipped and no display is
    // set.
    try {
        server_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(ends[1]),
                                                 "-screen", "0", "1366x768x24", "-nolisten", "tcp"},
                        std::map<std::string, std::string>{}, log);
    } catch (const std::runtime_error&) {
    }
    ::close(ends[1]);
    // Reads one byte at a time until a newline, end of file, or 10 s without data.
    std::string number;
    pollfd polled{ends[0], POLLIN, 0};
    char digit = 0;
    while (server_ && ::poll(&polled, 1, 10'000) > 0 && ::read(ends[0], &digit, 1) == 1 &&
           digit != '\n') {
        number += digit;
    }
    ::close(ends[0]);
    // For example, "1\n" from Xvfb gives ":1". If nothing arrived, the display stays empty.
    if (!number.empty()) display_ = ":" + number;
}

XServer::~XServer() {
    if (!server_) return;
    // Sends SIGTERM, then waits at most 5 s for Xvfb to exit.
    server_->send(SIGTERM);
    server_->wait(5s);
}

// Opening the model window gives its controls the same rectangles the real program's window uses.
WindowLayout::WindowLayout() {
    open_main_window(model_);
}

// For example, left 1200, width 600, top 300 and height 300 give "100 30".
std::string WindowLayout::centre(const Control& control) const {
    const TwipsRect at = control.rect();
    return pixels(at.left + at.width / 2) + " " + pixels(at.top + at.height / 2);
}

std::string WindowLayout::first_tab() const {
    return pixels(model_.SSTab1.rect().left + 225) + " " + pixels(model_.SSTab1.rect().top + 180);
}

// The option's rectangle is relative to its frame, and the frame's is relative to SSTab1, so all
// three offsets are summed.
std::string WindowLayout::option_button(const Control& option, const Control& frame) const {
    const TwipsRect at = option.rect();
    return pixels(frame.rect().left + model_.SSTab1.rect().left + at.left + 150) + " " +
           pixels(frame.rect().top + model_.SSTab1.rect().top + at.top + at.height / 2);
}

std::vector<std::string> connect_on_tab_1(const WindowLayout& layout, int port, Box box,
                                          const std::filesystem::path& log_folder) {
    const MainWindow& w = layout.model();
    // Every step after these goes to the window with the main caption.
    std::vector<std::string> steps{"/usr/bin/python3", X_INPUT_SCRIPT, "window", w.caption};
    const auto add = [&steps](std::initializer_list<std::string> more) {
        steps.insert(steps.end(), more);
    };
    const auto click = [&add](const std::string& point) {
        // Splits the "x y" point into the helper's two arguments.
        add({"click", point.substr(0, point.find(' ')), point.substr(point.find(' ') + 1)});
    };
    if (box == Box::emptied) {
        click(layout.centre(w.excel_address));
        add({"type", "x", "key", "BackSpace"});
    } else if (box == Box::log_folder_only) {
        click(layout.centre(w.excel_address));
        // Appending an empty path leaves a trailing separator on the folder.
        add({"type", (log_folder / "").string()});
    }
    click(layout.centre(w.txtHost));
    add({"type", "127.0.0.1"});
    click(layout.centre(w.txtPort));
    // End, then five BackSpaces, clears up to five characters already in the port box.
    add({"key", "End"});
    for (int i = 0; i < 5; ++i) add({"key", "BackSpace"});
    add({"type", std::to_string(port)});
    // The tab bar takes no focus from a click; an option button on tab 0 does, and from there
    // Ctrl+Tab goes to the next tab.
    click(layout.first_tab());
    click(layout.option_button(w.read_select, w.Frame2));
    const std::string reminder = tab_reminder(tab_read_only_3x).title;
    // The reminder's title is given to "shown" and to "gone" around the Return press.
    add({"key", "ctrl+Tab", "shown", reminder, "key", "Return", "gone", reminder});
    click(layout.centre(w.cmdConnect));
    return steps;
}

ProgramHome::ProgramHome(const std::filesystem::path& home_folder)
    : home(home_folder),
      log_folder(home / "TARVIK_LOG_FILES"),
      fallback_folder(home / "data" / "tarvik" / "TARVIK_LOG_FILES") {
    std::filesystem::create_directories(home);
    // Leaves only the owner's read, write and execute permissions on the home folder.
    std::filesystem::permissions(home, std::filesystem::perms::owner_all);
}

std::map<std::string, std::string> ProgramHome::environment(const std::string& display) const {
    return {{"DISPLAY", display},
            {"QT_QPA_PLATFORM", "xcb"},
            {"HOME", home.string()},
            {"XDG_DATA_HOME", (home / "data").string()},
            {"XDG_RUNTIME_DIR", home.string()}};
}

// The error_code overload makes a missing folder yield an empty list rather than throw.
std::vector<std::filesystem::path> ProgramHome::logs_in(const std::filesystem::path& place) {
    std::vector<std::filesystem::path> found;
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(place, missing)) {
        if (entry.path().extension() == ".xls") found.push_back(entry.path());
    }
    return found;
}

}  // namespace tarvik::testing
