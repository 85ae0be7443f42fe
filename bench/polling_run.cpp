// Runs the program's core on Qt's event loop (no widgets), polling tools/meter-sim on tab 1 for
// a number of seconds (the argument; 60 by default), and prints the CPU time and peak memory of
// this process. The simulator runs as a child and is not counted.

#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "connection/window_events.h"
#include "qt/qt_clock.h"
#include "qt/qt_scheduler.h"
#include "qt/qt_socket.h"
#include "support/meter_sim_process.h"
#include "support/recording_dialogs.h"
#include "window/main_window.h"

namespace {

// Converts a timeval to seconds; for example 2 s and 500,000 µs give 2.5.
double seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is not a number, so that is refused below along with negatives.
    const int run_seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    if (run_seconds <= 0) {
        std::fprintf(stderr, "usage: %s [seconds]\n", argv[0]);
        return 2;
    }
    QCoreApplication application(argc, argv);
    // The simulator runs as a child process; its port is what the window connects to.
    MeterSimProcess meter;
    const auto log_folder = std::filesystem::temp_directory_path() /
                            ("tarvik-polling-run-" + std::to_string(::getpid()));
    long replies = 0;
    {
        tarvik::qt::QtScheduler scheduler;
        tarvik::qt::QtClock clock;
        tarvik::qt::QtSocket socket;
        tarvik::testing::RecordingDialogs dialogs;
        tarvik::MainWindow w({scheduler,
                              clock,
                              dialogs,
                              socket,
                              {19200, 16200},
                              log_folder,
                              log_folder / "fallback"});
        tarvik::open_main_window(w);
        // Keeps the handler already on the socket; the wrapper counts each arrival and then passes
        // it on unchanged.
        const auto take_reply = socket.on_data_arrival;
        socket.on_data_arrival = [&](std::span<const std::uint8_t> bytes,
                                     const std::string& sender) {
            ++replies;
            take_reply(bytes, sender);
        };
        w.SSTab1.set_tab(tarvik::tab_read_only_3x);
        w.txtHost.set_text("127.0.0.1");
        w.txtPort.set_text(std::to_string(meter.port()));
        w.cmdConnect.click();
        // Quits the event loop after the run, so exec returns and the scope closes.
        QTimer::singleShot(run_seconds * 1000, &application, &QCoreApplication::quit);
        QCoreApplication::exec();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("polled tab 1 of meter-sim for %d s: %ld replies (%.1f a second)\n", run_seconds,
                replies, static_cast<double>(replies) / run_seconds);
    // CPU time over run time; for example 0.6 s over a 60 s run prints 1.000% of one core.
    std::printf("CPU: %.3f s (user %.3f s, system %.3f s), %.3f%% of one core\n",
                seconds(usage.ru_utime) + seconds(usage.ru_stime), seconds(usage.ru_utime),
                seconds(usage.ru_stime),
                100.0 * (seconds(usage.ru_utime) + seconds(usage.ru_stime)) / run_seconds);
    // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives MiB.
    std::printf("peak RSS: %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    std::filesystem::remove_all(log_folder);
    return 0;
}
