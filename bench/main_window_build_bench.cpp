#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <set>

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

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
