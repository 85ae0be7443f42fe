// Races the program's start-up against two floors on an X server of its own (Xvfb, 1920x1080):
// floor_window, a maximized Qt window showing one label, which the program is held to, and
// table_floor_window, a maximized Qt window showing only the table the program opens on, made
// the plainest Qt way. Each start runs in a fresh empty HOME, and the programs take turns. A
// start is timed from its launch to its first whole frame: the moment the X server has drawn
// every pixel of the program's mapped window at least once, which this client sees through the
// DAMAGE extension, from outside every program alike.
//
//   start_up_race [--runs N]          N starts of each (11 unless told), then the fastest and
//                                     the median of each and the program's over each floor's
//   start_up_race --count-instructions
//                                     one start of each under callgrind: the instructions each
//                                     runs before its first frame, which no load on the machine
//                                     changes
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/temporary_folder.h"

namespace {

using Clock = std::chrono::steady_clock;
using tarvik::testing::TemporaryFolder;

constexpr int screen_width = 1920;
constexpr int screen_height = 1080;
constexpr auto start_timeout = std::chrono::seconds(20);
constexpr auto counted_start_timeout = std::chrono::minutes(5);

struct Program {
    std::string name;
    std::string path;
};

// An X server of the bench's own, ended with the bench.
class Xvfb {
  public:
    Xvfb() {
        int display_pipe[2];
        if (::pipe(display_pipe) != 0) throw std::runtime_error("no pipe for Xvfb");
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("cannot start Xvfb");
        if (pid_ == 0) {
            ::close(display_pipe[0]);
            const std::string fd = std::to_string(display_pipe[1]);
            const std::string screen =
                std::to_string(screen_width) + "x" + std::to_string(screen_height) + "x24";
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDERR_FILENO);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                     "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(display_pipe[1]);
        std::string number;
        char c = 0;
        while (::read(display_pipe[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(display_pipe[0]);
        if (number.empty()) throw std::runtime_error("Xvfb did not start (is it installed?)");
        display_ = ":" + number;
    }
    ~Xvfb() {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

// The pixels of one window drawn so far.
class Coverage {
  public:
    void reset(int width, int height) {
        width_ = width;
        height_ = height;
        drawn_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        remaining_ = static_cast<long>(drawn_.size());
    }
    bool sized(int width, int height) const { return width == width_ && height == height_; }
    void add(const xcb_rectangle_t& area) {
        const int left = std::max<int>(area.x, 0);
        const int right = std::min<int>(area.x + area.width, width_);
        const int bottom = std::min<int>(area.y + area.height, height_);
        if (left >= right) return;
        for (int y = std::max<int>(area.y, 0); y < bottom; ++y) {
            const auto row = drawn_.begin() + static_cast<long>(y) * width_;
            remaining_ -= std::count(row + left, row + right, 0);
            std::fill(row + left, row + right, 1);
        }
    }
    bool whole() const { return remaining_ == 0 && width_ > 0; }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> drawn_;
    long remaining_ = 0;
};

// A fresh empty home folder for one start, with the runtime folder Qt wants.
class FreshHome {
  public:
    FreshHome() {
        std::filesystem::create_directory(runtime_dir());
        std::filesystem::permissions(runtime_dir(), std::filesystem::perms::owner_all);
    }

    const std::filesystem::path& path() const { return folder_.path(); }
    std::filesystem::path runtime_dir() const { return path() / "runtime"; }

  private:
    TemporaryFolder folder_;
};

// The bench's environment, but for where the program keeps its caches and settings, which lie
// in the fresh home, and the display.
std::vector<std::string> start_environment(const FreshHome& home, const std::string& display) {
    const std::set<std::string> replaced{
        "HOME",          "DISPLAY",        "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
        "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM"};
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        if (!replaced.contains(variable.substr(0, variable.find('=')))) {
            variables.push_back(variable);
        }
    }
    variables.push_back("HOME=" + home.path().string());
    variables.push_back("XDG_RUNTIME_DIR=" + home.runtime_dir().string());
    variables.push_back("DISPLAY=" + display);
    variables.push_back("QT_QPA_PLATFORM=xcb");
    return variables;
}

std::vector<char*> c_strings(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

class Watcher {
  public:
    explicit Watcher(const std::string& display) : display_(display) {
        connection_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection_) != 0) {
            throw std::runtime_error("cannot reach the X server " + display);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const xcb_query_extension_reply_t* damage =
            xcb_get_extension_data(connection_, &xcb_damage_id);
        if (damage == nullptr || damage->present == 0) {
            throw std::runtime_error("the X server has no DAMAGE extension");
        }
        damage_notify_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(connection_,
                                            xcb_damage_query_version(connection_, 1, 1), nullptr));
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~Watcher() { xcb_disconnect(connection_); }
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    // Launches `argv` in a fresh home and returns the seconds to its first whole frame. With
    // `end_signal` it ends the program by that signal, and waits for it to end, rather than at
    // once by SIGKILL.
    double time_start(std::vector<std::string> argv, Clock::duration timeout,
                      int end_signal = SIGKILL) {
        FreshHome home;
        std::vector<std::string> environment = start_environment(home, display_);
        const std::filesystem::path output = home.path() / "output.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        const Clock::time_point launch = Clock::now();
        pid_t pid = 0;
        const int spawned = ::posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr,
                                           c_strings(argv).data(), c_strings(environment).data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) throw std::runtime_error("cannot start " + argv[0]);

        const std::optional<Clock::time_point> frame = wait_for_first_frame(pid, launch + timeout);
        ::kill(pid, end_signal);
        ::waitpid(pid, nullptr, 0);
        wait_for_windows_gone();
        if (!frame) {
            std::ifstream said(output);
            std::cerr << argv[0] << " showed no whole frame; it said:\n" << said.rdbuf() << '\n';
            throw std::runtime_error("no frame");
        }
        return std::chrono::duration<double>(*frame - launch).count();
    }

  private:
    std::optional<Clock::time_point> wait_for_first_frame(pid_t pid, Clock::time_point deadline) {
        windows_.clear();
        mapped_ = XCB_NONE;
        Coverage coverage;
        while (true) {
            xcb_generic_event_t* event = next_event(deadline);
            if (event == nullptr) return std::nullopt;
            const Clock::time_point seen = Clock::now();
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                windows_.insert(created->window);
                // Watched from its creation, so no drawing after its mapping can slip by.
                xcb_damage_create(connection_, xcb_generate_id(connection_), created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                xcb_flush(connection_);
            } else if (type == XCB_MAP_NOTIFY) {
                const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (mapped_ == XCB_NONE && windows_.contains(mapped->window)) {
                    mapped_ = mapped->window;
                }
            } else if (type == damage_notify_) {
                const auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                if (damage->drawable == mapped_) {
                    if (!coverage.sized(damage->geometry.width, damage->geometry.height)) {
                        coverage.reset(damage->geometry.width, damage->geometry.height);
                    }
                    coverage.add(damage->area);
                    if (coverage.whole()) {
                        free(event);
                        return seen;
                    }
                }
            }
            free(event);
            if (::waitpid(pid, nullptr, WNOHANG) == pid) return std::nullopt;
        }
    }

    void wait_for_windows_gone() {
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
        while (!windows_.empty()) {
            xcb_generic_event_t* event = next_event(deadline);
            if (event == nullptr) return;
            if ((event->response_type & 0x7f) == XCB_DESTROY_NOTIFY) {
                windows_.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
            }
            free(event);
        }
    }

    // The next event, or null at the deadline; errors (a window gone before its watch was set)
    // are skipped.
    xcb_generic_event_t* next_event(Clock::time_point deadline) {
        while (true) {
            xcb_generic_event_t* event = xcb_poll_for_event(connection_);
            if (event != nullptr && event->response_type == 0) {
                free(event);
                continue;
            }
            if (event != nullptr) return event;
            if (xcb_connection_has_error(connection_) != 0) {
                throw std::runtime_error("lost the X server");
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return nullptr;
            pollfd readable{xcb_get_file_descriptor(connection_), POLLIN, 0};
            ::poll(&readable, 1, static_cast<int>(std::min<long>(left.count(), 100)));
        }
    }

    std::string display_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    uint8_t damage_notify_ = 0;
    std::set<xcb_window_t> windows_;
    xcb_window_t mapped_ = XCB_NONE;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A program's row in a printed table: two figures, such as its fastest and its median time.
struct Row {
    double first = 0;
    double second = 0;
};

// Prints a row for each program, then the program's (the last) over each floor's, the first
// floor being the one the program is held to.
void print_table(const char* first, const char* second, const std::vector<Program>& programs,
                 const std::vector<Row>& rows) {
    std::printf("  %-38s %9s %9s\n", "", first, second);
    for (std::size_t k = 0; k < programs.size(); ++k) {
        std::printf("  %-38s %9.1f %9.1f\n", programs[k].name.c_str(), rows[k].first,
                    rows[k].second);
    }
    const std::size_t program = programs.size() - 1;
    for (std::size_t floor = 0; floor < program; ++floor) {
        const std::string against = programs[program].name + " / " + programs[floor].name;
        std::printf("  %-38s %9.3f %9.3f\n", against.c_str(),
                    rows[program].first / rows[floor].first,
                    rows[program].second / rows[floor].second);
    }
}

void race(Watcher& watcher, const std::vector<Program>& programs, int runs) {
    // One start of each first, unrecorded, so that all find their files in the page cache.
    for (const Program& each : programs) watcher.time_start({each.path}, start_timeout);
    std::vector<std::vector<double>> milliseconds(programs.size());
    for (int run = 0; run < runs; ++run) {
        // Taking turns at going first evens out whatever the previous start leaves behind.
        for (std::size_t k = 0; k < programs.size(); ++k) {
            const std::size_t each = (k + static_cast<std::size_t>(run)) % programs.size();
            milliseconds[each].push_back(watcher.time_start({programs[each].path}, start_timeout) *
                                         1000);
        }
    }
    std::vector<Row> times;
    for (const std::vector<double>& each : milliseconds) {
        times.push_back({*std::min_element(each.begin(), each.end()), median(each)});
    }
    std::printf(
        "First whole frame, ms from launch (%d starts each, interleaved, Xvfb %dx%d, fresh "
        "HOME, %s build):\n",
        runs, screen_width, screen_height, BUILD_TYPE);
    print_table("fastest", "median", programs, times);
}

// The instructions a program runs, counted by callgrind from its launch to its first whole
// frame, where SIGUSR1 ends it (none of the programs handles that signal) and callgrind writes
// them, a file for each thread, the user-interface thread's first.
// The user-interface thread's and all threads' millions.
Row instructions_to_first_frame(Watcher& watcher, const Program& program) {
    const TemporaryFolder counts;
    const std::filesystem::path out = counts.path() / "callgrind.out";
    watcher.time_start({"valgrind", "--tool=callgrind", "--separate-threads=yes",
                        "--callgrind-out-file=" + out.string(), program.path},
                       counted_start_timeout, SIGUSR1);
    double user_interface_thread = 0;
    double all_threads = 0;
    for (const auto& entry : std::filesystem::directory_iterator(counts.path())) {
        std::ifstream file(entry.path());
        std::string line;
        while (std::getline(file, line)) {
            if (!line.starts_with("totals:")) continue;
            const double thread = std::stod(line.substr(line.find(':') + 1)) / 1e6;
            all_threads += thread;
            if (entry.path().filename() == "callgrind.out-01") user_interface_thread = thread;
        }
    }
    if (user_interface_thread == 0) {
        throw std::runtime_error("callgrind wrote no count for " + program.name);
    }
    return {user_interface_thread, all_threads};
}

void count_instructions(Watcher& watcher, const std::vector<Program>& programs) {
    std::vector<Row> counts;
    for (const Program& each : programs)
        counts.push_back(instructions_to_first_frame(watcher, each));
    std::printf("Millions of instructions from launch to the first whole frame (callgrind):\n");
    print_table("UI thread", "all", programs, counts);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 11;
    bool counting = false;
    for (int k = 1; k < argc; ++k) {
        const std::string option = argv[k];
        if (option == "--runs" && k + 1 < argc) {
            runs = std::atoi(argv[++k]);
        } else if (option == "--count-instructions") {
            counting = true;
        } else {
            std::cerr << "usage: start_up_race [--runs N] [--count-instructions]\n";
            return 2;
        }
    }
    if (runs < 1) {
        std::cerr << "--runs takes a number of starts, 1 or more\n";
        return 2;
    }
    try {
        const Xvfb server;
        Watcher watcher(server.display());
        const std::vector<Program> programs{{"floor_window", FLOOR_WINDOW},
                                            {"table_floor_window", TABLE_FLOOR_WINDOW},
                                            {"tarvik-monitor", TARVIK_MONITOR}};
        if (counting) {
            count_instructions(watcher, programs);
        } else {
            race(watcher, programs, runs);
        }
    } catch (const std::exception& error) {
        std::cerr << "start_up_race: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
