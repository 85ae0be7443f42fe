#include <benchmark/benchmark.h>

#include <QApplication>

#include "connection/window_events.h"
#include "qt/main_window_view.h"
#include "support/recording_dialogs.h"
#include "support/scripted_socket.h"
#include "support/virtual_loop.h"
#include "window/main_window.h"

namespace {

// From nothing to a ready window: the model, its start-up (every table built) and the widgets.
void BuildMainWindow(benchmark::State& state) {
    tarvik::testing::VirtualLoop loop;
    tarvik::testing::RecordingDialogs dialogs;
    tarvik::testing::ScriptedSocket socket;
    for (auto _ : state) {
        tarvik::MainWindow model(
            {loop, loop, dialogs, socket, {28800, 16200}, "/tmp/unused", "/tmp/unused"});
        tarvik::open_main_window(model);
        tarvik::qt::MainWindowView view(model);
        benchmark::DoNotOptimize(&view);
    }
}
BENCHMARK(BuildMainWindow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
