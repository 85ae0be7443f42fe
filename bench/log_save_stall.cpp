// The longest stall of the event loop that saving the open log causes while a measurement tab
// polls tools/meter-sim: tab 1, and tab 7 in mapped mode, which logs its 450 parameters every
// cycle. The open log first gets an hour of the tab's rows, so every save writes a whole hour;
// the size of that hour's file is printed too. Then three phases of equal length, each with a
// 1 ms probe timer that notes the longest gap between its ticks: polling alone; polling while the
// log's file is saved every two seconds, as it is kept on disk; and the save that closes the log,
// as DISCONNECT and the hourly rotation make it. The argument is the length of a phase in seconds
// (10 by default).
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
#include <vector>

#include "assignable/catalogue_address_maps.h"
#include "assignable/parameter_catalogue.h"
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
#include "support/running_saves.h"
#include "tables/parameter_table.h"
#include "tables/read_only_3x_table.h"
#include "window/main_window.h"

namespace {

using namespace tarvik;

// Tab 1 logs its 271 values every scan of about three seconds.
constexpr int tab1_hour_rows = 330'000;
// A mapped cycle is the 50 ms tick of the word read and the 500 ms tick of the value read.
constexpr int mapped_cycles_per_hour = 3'600'000 / (50 + 500);
constexpr int assigned_registers = 20;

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

double elapsed_ms(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// An hour of tab 1: its cells in table order, scan after scan.
int log_an_hour_of_tab1(MainWindow& w) {
    bench::ValueTexts values;
    const int entries = static_cast<int>(read_only_3x_table().size());
    for (int row = 0; row < tab1_hour_rows; ++row) {
        const TableCell cell = table_cell(row % entries, read_only_3x_rows);
        w.polling.list_row = static_cast<std::uint8_t>(cell.row);
        w.polling.list_value_column = static_cast<std::uint8_t>(cell.value_column);
        const std::string text = values.next();
        w.ListView1.set_cell(cell.row, cell.value_column, text);
        log_measurement(w, w.ListView1.cell(cell.row, cell.value_column - 1), text);
    }
    return tab1_hour_rows;
}

// An hour of mapped tab 7: every cycle logs each of the 450 parameters in catalogue order, "-"
// beside those no register carries.
int log_an_hour_of_mapped_tab7(MainWindow& w) {
    bench::ValueTexts values;
    for (int cycle = 0; cycle < mapped_cycles_per_hour; ++cycle) {
        for (int k = 0; k < parameter_catalogue_size; ++k) {
            const TableCell cell = get_3x_register_address(k)->cell;
            const std::string text = k < assigned_registers ? values.next() : "-";
            w.ListView6.set_cell(cell.row, cell.value_column, text);
            log_measurement(w, w.ListView6.cell(cell.row, cell.value_column - 1), text);
        }
    }
    return mapped_cycles_per_hour * parameter_catalogue_size;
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

struct Scenario {
    const char* name;
    int tab;
    std::vector<std::string> meter_args;
    int (*log_an_hour)(MainWindow&);
};

void measure(const Scenario& scenario, int phase_seconds, const std::filesystem::path& folder) {
    MeterSimProcess meter(scenario.meter_args);
    qt::QtScheduler scheduler;
    qt::QtClock clock;
    qt::QtSocket socket;
    testing::RecordingDialogs dialogs;
    MainWindow w({scheduler, clock, dialogs, socket, {19200, 16200}, folder, folder / "fallback"});
    open_main_window(w);
    // The window opens on tab 7 without entering it: a tab is entered by a click on it.
    w.SSTab1.set_tab(scenario.tab == tab_read_only_3x ? tab_user_assigned_register
                                                      : tab_read_only_3x);
    w.SSTab1.set_tab(scenario.tab);
    w.txtHost.set_text("127.0.0.1");
    w.txtPort.set_text(std::to_string(meter.port()));
    w.cmdConnect.click();
    const int hour_rows = scenario.log_an_hour(w);
    StallProbe probe;

    const auto hour = w.log.log_workbook->snapshot();
    QElapsedTimer writing_clock;
    writing_clock.start();
    hour.save_as(folder / "an hour.xls");
    const double writing_ms = elapsed_ms(writing_clock);
    const auto hour_bytes = std::filesystem::file_size(folder / "an hour.xls");

    // Saves are started only when the phase below asks: the first phase has none.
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
    const double snapshot_ms = elapsed_ms(snapshot_clock);

    QElapsedTimer closing_clock;
    double closing_ms = 0;
    probe.start();
    run_phase(phase_seconds, [&] {
        if (w.log.log_workbook == nullptr) return;
        closing_clock.start();
        w.log.log_connection_active = false;
        closing_timing(w);
        closing_ms = elapsed_ms(closing_clock);
    });
    const double closing_stall_ms = probe.stop_ms();
    const bool closed_in_phase = w.log.closed_logs.empty();
    testing::finish_running_saves(w);

    std::printf("%s polling meter-sim, the open log holding an hour (%d rows) and more:\n",
                scenario.name, hour_rows);
    std::printf("  bytes written per hour:                                   %7.1f MB (%ju)\n",
                static_cast<double>(hour_bytes) / 1e6, static_cast<std::uintmax_t>(hour_bytes));
    std::printf("  writing the hour's file, the save thread's work:           %7.1f ms\n",
                writing_ms);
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
        " (closing it on the window's thread %.2f ms%s)\n",
        closing_stall_ms, closing_ms, closed_in_phase ? "" : "; its save outlasted the phase");
    std::printf("  peak memory so far:                                       %7.1f MB\n",
                bench::peak_rss_megabytes());
}

}  // namespace

int main(int argc, char** argv) {
    const int phase_seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    if (phase_seconds <= 0) {
        std::fprintf(stderr, "usage: %s [seconds per phase]\n", argv[0]);
        return 2;
    }
    QCoreApplication application(argc, argv);
    const auto folder = std::filesystem::temp_directory_path() /
                        ("tarvik-log-save-stall-" + std::to_string(::getpid()));
    const Scenario scenarios[] = {
        {"tab 1", tab_read_only_3x, {}, log_an_hour_of_tab1},
        {"mapped tab 7",
         tab_user_assigned_register,
         {"--assign", "0=0x0000", "--assign", "1=0x0244"},
         log_an_hour_of_mapped_tab7},
    };
    for (const Scenario& scenario : scenarios) {
        measure(scenario, phase_seconds, folder / scenario.name);
        std::filesystem::remove_all(folder / scenario.name);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
