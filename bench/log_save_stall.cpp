// The longest stall of the event loop that saving the open log causes while tab 1 polls
// tools/meter-sim. The open log first gets an hour of tab 1 rows (330,000), so every save writes
// a whole hour. Three phases of equal length, each with a 1 ms probe timer that notes the
// longest gap between its ticks: polling alone; polling while the log's file is saved every two
// seconds, as it is kept on disk; and the save that closes the log, as the hourly rotation
// makes it. The argument is the length of a phase in seconds (10 by default).
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "bench_measures.h"
#include "connection/window_events.h"
#include "log/log_workbook.h"
#include "log/scan_rows.h"
#include "platform/workbook/workbook.h"
#include "qt/qt_clock.h"
#include "qt/qt_scheduler.h"
#include "qt/qt_socket.h"
#include "support/meter_sim_process.h"
#include "support/recording_dialogs.h"
#include "tables/parameter_table.h"
#include "tables/read_only_3x_table.h"
#include "window/main_window.h"

namespace {

using namespace tarvik;

constexpr int hour_rows = 330'000;

// The longest time between two ticks of a 1 ms timer, beyond the millisecond it waits.
class StallProbe {
  public:
    StallProbe() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ns_ = std::max(longest_ns_, clock_.nsecsElapsed() - 1'000'000);
            clock_.restart();
        });
    }
    void start() {
        longest_ns_ = 0;
        clock_.start();
        timer_.start();
    }
    double stop_ms() {
        timer_.stop();
        return static_cast<double>(longest_ns_) / 1e6;
    }

  private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ns_ = 0;
};

void log_an_hour(MainWindow& w) {
    bench::ValueTexts values;
    const int entries = static_cast<int>(read_only_3x_table().size());
    for (int row = 0; row < hour_rows; ++row) {
        const TableCell cell = table_cell(row % entries, read_only_3x_rows);
        w.polling.list_row = static_cast<std::uint8_t>(cell.row);
        w.polling.list_value_column = static_cast<std::uint8_t>(cell.value_column);
        const std::string text = values.next();
        w.ListView1.set_cell(cell.row, cell.value_column, text);
        log_measurement(w, w.ListView1.cell(cell.row, cell.value_column - 1), text);
    }
}

// Runs the event loop for `seconds`, doing `during` every two seconds.
void run_phase(int seconds, const std::function<void()>& during) {
    QTimer every_two_seconds;
    if (during) {
        QObject::connect(&every_two_seconds, &QTimer::timeout, during);
        every_two_seconds.start(2000);
    }
    QTimer::singleShot(seconds * 1000, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    const int phase_seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    if (phase_seconds <= 0) {
        std::fprintf(stderr, "usage: %s [seconds per phase]\n", argv[0]);
        return 2;
    }
    QCoreApplication application(argc, argv);
    MeterSimProcess meter;
    const auto log_folder = std::filesystem::temp_directory_path() /
                            ("tarvik-log-save-stall-" + std::to_string(::getpid()));
    {
        qt::QtScheduler scheduler;
        qt::QtClock clock;
        qt::QtSocket socket;
        testing::RecordingDialogs dialogs;
        MainWindow w({scheduler,
                      clock,
                      dialogs,
                      socket,
                      {19200, 16200},
                      log_folder,
                      log_folder / "fallback"});
        open_main_window(w);
        w.SSTab1.set_tab(tab_read_only_3x);
        w.txtHost.set_text("127.0.0.1");
        w.txtPort.set_text(std::to_string(meter.port()));
        w.cmdConnect.click();
        log_an_hour(w);
        StallProbe probe;

        // Saves are started only when the test below asks: the first phase has none.
        w.log.seconds_to_next_save = 1'000'000;
        probe.start();
        run_phase(phase_seconds, nullptr);
        const double polling_only_ms = probe.stop_ms();

        int saves = 0;
        std::size_t saved_writes = w.log.saved_writes;
        probe.start();
        run_phase(phase_seconds, [&] {
            if (w.log.saved_writes != saved_writes) ++saves;
            saved_writes = w.log.saved_writes;
            w.log.seconds_to_next_save = 1;
        });
        const double keeping_ms = probe.stop_ms();

        QElapsedTimer snapshot_clock;
        snapshot_clock.start();
        const auto snapshot = w.log.log_workbook->snapshot();
        const double snapshot_ms = static_cast<double>(snapshot_clock.nsecsElapsed()) / 1e6;

        QElapsedTimer closing_clock;
        double closing_ms = 0;
        probe.start();
        run_phase(phase_seconds, [&] {
            if (w.log.log_workbook == nullptr) return;
            closing_clock.start();
            w.log.log_connection_active = false;
            closing_timing(w);
            closing_ms = static_cast<double>(closing_clock.nsecsElapsed()) / 1e6;
        });
        const double closing_stall_ms = probe.stop_ms();

        std::printf("tab 1 polling meter-sim, the open log holding an hour (%d rows) and more:\n",
                    hour_rows);
        std::printf("  longest event-loop stall, polling alone:                  %7.2f ms\n",
                    polling_only_ms);
        std::printf(
            "  longest event-loop stall, the log's file saved every 2 s: %7.2f ms"
            " (%d saves)\n",
            keeping_ms, saves);
        std::printf("  taking the snapshot a save writes from:                   %7.3f ms\n",
                    snapshot_ms);
        std::printf(
            "  longest event-loop stall, the save that closes the log:   %7.2f ms"
            " (the closing save itself %.2f ms)\n",
            closing_stall_ms, closing_ms);
    }
    std::filesystem::remove_all(log_folder);
    return 0;
}
