#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QMainWindow>
#include <chrono>
#include <set>
#include <stdexcept>

#include "assignable/mapping_rows.h"
#include "assignable/parameter_catalogue.h"
#include "connection/window_events.h"
#include "qt/main_window_view.h"
#include "support/recording_dialogs.h"
#include "support/scripted_socket.h"
#include "support/virtual_loop.h"
#include "window/main_window.h"

namespace {

constexpr int window_width = 1920;
constexpr int window_height = 1080;

struct Ports {
    tarvik::testing::VirtualLoop loop;
    tarvik::testing::RecordingDialogs dialogs;
    tarvik::testing::ScriptedSocket socket;

    tarvik::MainWindowPorts window() {
        return {loop, loop, dialogs, socket, {28800, 16200}, "/tmp/unused", "/tmp/unused"};
    }
};

// From nothing to a ready window: the model, its start-up (every table built) and the widgets.
void BuildMainWindow(benchmark::State& state) {
    Ports ports;
    for (auto _ : state) {
        tarvik::MainWindow model(ports.window());
        tarvik::open_main_window(model);
        tarvik::qt::MainWindowView view(model);
        benchmark::DoNotOptimize(&view);
    }
}
BENCHMARK(BuildMainWindow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// Counts how the twenty selectors hold their texts: the distinct lists among them, the holders
// of the catalogue's list, and the bytes of text in it.
void count_selector_texts(benchmark::State& state, tarvik::MainWindow& model) {
    std::set<const tarvik::SelectorTexts*> lists;
    for (int row = 1; row <= tarvik::mapping_row_count; ++row) {
        lists.insert(tarvik::row_selector(model, row).shared_items().get());
    }
    std::size_t text_bytes = 0;
    for (const std::string& text : *tarvik::selector_texts()) text_bytes += text.size();
    state.counters["selector_lists"] = static_cast<double>(lists.size());
    state.counters["list_holders"] = static_cast<double>(tarvik::selector_texts().use_count());
    state.counters["text_bytes"] = static_cast<double>(text_bytes);
}

// Start-up to a window on the screen: every table and all twenty selectors filled, the window
// shown and its first paint done.
void StartUpToShownWindow(benchmark::State& state) {
    Ports ports;
    for (auto _ : state) {
        tarvik::MainWindow model(ports.window());
        tarvik::open_main_window(model);
        tarvik::qt::MainWindowView view(model);
        view.resize(window_width, window_height);
        view.show();
        QApplication::processEvents();
        state.PauseTiming();
        count_selector_texts(state, model);
        state.ResumeTiming();
    }
}
BENCHMARK(StartUpToShownWindow)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// The same for an empty Qt main window: what any Qt 6 program pays to show one.
void EmptyQMainWindowShown(benchmark::State& state) {
    for (auto _ : state) {
        QMainWindow window;
        window.resize(window_width, window_height);
        window.show();
        QApplication::processEvents();
    }
}
BENCHMARK(EmptyQMainWindowShown)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// Seconds from launching the start-up probe in `mode` to its first painted window.
double seconds_to_first_window(const char* mode) {
    int ready[2];
    if (::pipe(ready) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    char probe[] = START_UP_PROBE;
    std::string mode_argument = mode;
    char* const argv[] = {probe, mode_argument.data(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, probe, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ready[1]);
    char byte = 0;
    const bool shown = spawned == 0 && ::read(ready[0], &byte, 1) == 1;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    ::close(ready[0]);
    if (spawned == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    if (!shown) throw std::runtime_error("the start-up probe showed no window");
    return elapsed.count();
}

// From launching a program to its window on the screen, in a new process each time: what the
// user waits for. "full" is this program; "empty" an empty Qt main window, which paints no text
// and so never loads a font; "one-line" a Qt main window showing one line of text, the floor for
// any window with words on it.
void ColdStartToShownWindow(benchmark::State& state, const char* program) {
    for (auto _ : state) state.SetIterationTime(seconds_to_first_window(program));
}
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const char* program : {"full", "empty", "one-line"}) {
        benchmark::RegisterBenchmark((std::string("ColdStartToShownWindow/") + program).c_str(),
                                     ColdStartToShownWindow, program)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(10)
            ->Repetitions(3)
            ->ReportAggregatesOnly();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
