// An hour of tab 1 logging through the log's own functions: 330,000 rows of a label and a value,
// a scan header every 271 rows. Reports the time to write them and to save the workbook, the
// memory the open log holds per cell and the process's peak memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_measures.h"
#include "connection/window_events.h"
#include "log/log_location.h"
#include "log/log_workbook.h"
#include "log/scan_rows.h"
#include "platform/workbook/workbook.h"
#include "support/recording_dialogs.h"
#include "support/scripted_socket.h"
#include "support/virtual_loop.h"
#include "tables/parameter_table.h"
#include "tables/read_only_3x_table.h"
#include "window/main_window.h"

namespace {

using namespace tarvik;
using bench::peak_rss_megabytes;
using bench::ValueTexts;

constexpr int hour_rows = 330'000;
constexpr int cells_per_row = 2;

class LoggingWindow {
  public:
    // The folder is built before the window because folder_ is declared before window_; the
    // window's ports take the loop, dialogs and socket members, which are also declared earlier
    // and so already exist.
    LoggingWindow()
        : folder_(std::filesystem::temp_directory_path() /
                  ("tarvik-log-bench-" + std::to_string(::getpid()))),
          window_(std::make_unique<MainWindow>(MainWindowPorts{
              loop_, loop_, dialogs_, socket_, {19200, 16200}, folder_, folder_ / "fallback"})) {
        open_main_window(*window_);
        MainWindow& w = *window_;
        // With these two handlers emptied, the tab choice and host text set below change only the
        // controls' values.
        w.SSTab1.on_click = nullptr;
        w.txtHost.on_change = nullptr;
        w.SSTab1.set_tab(tab_read_only_3x);
        w.txtHost.set_text("192.168.1.10");
    }
    ~LoggingWindow() {
        // The window is destroyed first so that nothing of the log still refers to the folder when
        // it is deleted.
        window_.reset();
        std::filesystem::remove_all(folder_);
    }

    MainWindow& w() { return *window_; }

    // What CONNECT does for the log.
    void connect() {
        // Names the log file and opens its workbook before the flags mark the connection as
        // logging, then starts the connection's timing.
        w().excel_address.set_text(log_file_name(w()));
        open_log_workbook(w());
        w().log.log_workbook_needed = false;
        w().log.log_connection_active = true;
        connection_start_timing(w());
    }

    // The rows of an hour, as the reply handler logs each value it writes into the table.
    void log_hour() {
        // Rows wrap with row % entries, so the hour passes through tab 1's cells in table order
        // again and again.
        const int entries = static_cast<int>(read_only_3x_table().size());
        for (int row = 0; row < hour_rows; ++row) {
            const TableCell cell = table_cell(row % entries, read_only_3x_rows);
            // The polling state names the cell being written, as the reply handler would have it
            // set when log_measurement runs.
            w().polling.list_row = static_cast<std::uint8_t>(cell.row);
            w().polling.list_value_column = static_cast<std::uint8_t>(cell.value_column);
            const std::string text = values_.next();
            w().ListView1.set_cell(cell.row, cell.value_column, text);
            // The label is the cell left of the value column; the value text is logged beside it.
            log_measurement(w(), w().ListView1.cell(cell.row, cell.value_column - 1), text);
        }
    }

    // Sums the sizes of the folder's top-level entries after the closing save.
    std::uintmax_t saved_bytes() const {
        std::uintmax_t bytes = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            bytes += entry.file_size();
        }
        return bytes;
    }

  private:
    testing::VirtualLoop loop_;
    testing::RecordingDialogs dialogs_;
    testing::ScriptedSocket socket_;
    std::filesystem::path folder_;
    std::unique_ptr<MainWindow> window_;
    ValueTexts values_;
};

void WriteAnHourOfTab1Log(benchmark::State& state) {
    double held_bytes = 0;
    for (auto _ : state) {
        // Building the window and connecting are untimed, so only the hour's logging is measured.
        state.PauseTiming();
        LoggingWindow window;
        window.connect();
        state.ResumeTiming();
        window.log_hour();
        state.PauseTiming();
        // Read with timing paused; the counters below keep the last of the three iterations'
        // figures.
        held_bytes = static_cast<double>(window.w().log.log_workbook->memory_bytes());
        state.ResumeTiming();
    }
    state.counters["workbook_MB"] = held_bytes / 1e6;
    // Held bytes over 330,000 × 2 = 660,000 cells; for example 66 MB gives 100 bytes a cell.
    state.counters["bytes_per_cell"] = held_bytes / (hour_rows * cells_per_row);
    // Peak RSS covers the whole process so far, earlier iterations included.
    state.counters["peak_RSS_MB"] = peak_rss_megabytes();
}
BENCHMARK(WriteAnHourOfTab1Log)->Unit(benchmark::kMillisecond)->Iterations(3);

void SaveAnHourOfTab1Log(benchmark::State& state) {
    double file_bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LoggingWindow window;
        window.connect();
        window.log_hour();
        // Clearing the active flag first lets closing_timing close the log and save it, which is
        // the only step timed here.
        window.w().log.log_connection_active = false;
        state.ResumeTiming();
        closing_timing(window.w());
        state.PauseTiming();
        file_bytes = static_cast<double>(window.saved_bytes());
        state.ResumeTiming();
    }
    state.counters["file_MB"] = file_bytes / 1e6;
    state.counters["peak_RSS_MB"] = peak_rss_megabytes();
}
BENCHMARK(SaveAnHourOfTab1Log)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
