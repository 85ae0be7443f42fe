// An hour of tab-1 logging: what filling the workbook and saving it cost, and the memory held
// per cell while the hour runs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_measures.h"
#include "platform/workbook/workbook.h"

namespace {

using tarvik::bench::peak_rss_megabytes;
using tarvik::bench::ValueTexts;
using tarvik::workbook::Date;
using tarvik::workbook::TimeOfDay;
using tarvik::workbook::Workbook;
using tarvik::workbook::Worksheet;

// One hour of logging is this many rows, counting each scan's five header rows as well as its
// parameter rows.
constexpr int hour_rows = 330000;
constexpr int label_count = 271;
constexpr int header_rows = 5;
// This is the row limit of a sheet. A scan starts on a new sheet when it would pass this row.
constexpr int sheet_rows = 65536;

// Builds an address from a column letter and a row number, such as 'B' and 12 giving "B12".
std::string cell(char column, int row) {
    std::string name(1, column);
    name += std::to_string(row);
    return name;
}

// Holds the book being filled, plus a count of the cells given a value. Header cells that only get
// bold are not counted.
struct LoggedHour {
    Workbook book;
    std::int64_t cells = 0;
};

// Advances `row` by five: the address line, the query and port line, the response line, a blank
// row, and the bold column headings. The eight big bold cells and the four headings add 12 to
// `cells`.
void write_scan_header(Worksheet& sheet, int& row, int query, std::int64_t& cells) {
    const auto big_bold = [&](const std::string& address, const std::string& text) {
        sheet.set_bold(address);
        sheet.set_font_size(address, 12);
        sheet.set_text(address, text);
        ++cells;
    };
    ++row;
    big_bold(cell('D', row), "Ip address:");
    big_bold(cell('E', row), "127.0.0.1");
    ++row;
    big_bold(cell('A', row), "Query");
    big_bold(cell('B', row), std::to_string(query));
    big_bold(cell('D', row), "Port Number:");
    big_bold(cell('E', row), "502");
    ++row;
    big_bold(cell('A', row), "response ");
    big_bold(cell('B', row), std::to_string(query));
    ++row;
    ++row;
    for (const char column : {'A', 'B', 'C', 'D'}) sheet.set_bold(cell(column, row));
    sheet.set_text(cell('A', row), "Parameter ");
    sheet.set_text(cell('B', row), "Value");
    sheet.set_text(cell('C', row), "Date");
    sheet.set_text(cell('D', row), "Time");
    cells += 4;
}

// As the log writes it: a five-row header at every scan, one row per parameter with the date
// and time on the first, and a sheet change before a scan that would not fit on the sheet.
void log_hour(LoggedHour& hour) {
    // Builds the labels once, so that each row copies its label text instead of formatting it
    // again.
    std::vector<std::string> labels;
    for (int i = 0; i < label_count; ++i) labels.push_back("Parameter label " + std::to_string(i));
    ValueTexts values;
    int sheet_number = 1;
    int row = 1;
    int query = 1;
    for (int written = 0; written < hour_rows;) {
        // Each scan needs 276 rows (5 + 271). A sheet change therefore happens once `row` passes
        // 65260. Starting at row 1, the first sheet holds 237 scans.
        if (row + header_rows + label_count > sheet_rows) {
            // Reuses the next sheet if the book already has it, and appends a sheet only when it
            // does not. Setting `row` to 0 makes the header's first step land on row 1.
            if (++sheet_number > hour.book.worksheet_count()) hour.book.add_worksheet_last();
            row = 0;
        }
        Worksheet& sheet = hour.book.worksheet(sheet_number);
        write_scan_header(sheet, row, query++, hour.cells);
        written += header_rows;
        // The `written` check cuts the last scan short. 330000 rows are 1195 full scans of 276
        // rows (329820) plus 180 rows: a header and 175 labels.
        for (int label = 0; label < label_count && written < hour_rows; ++label, ++written) {
            ++row;
            sheet.set_text(cell('A', row), labels[label]);
            sheet.set_text(cell('B', row), values.next());
            hour.cells += 2;
            // Only the first parameter row of a scan carries the date and time, which adds two
            // cells.
            if (label == 0) {
                sheet.set_date(cell('C', row), Date{2017, 3, 7});
                sheet.set_time(cell('D', row), TimeOfDay{14, 5, 9});
                hour.cells += 2;
            }
        }
    }
}

void BM_LogAnHourOfTab1(benchmark::State& state) {
    std::int64_t cells = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        LoggedHour hour;
        log_hour(hour);
        cells = hour.cells;
        // The memory is read inside the timed loop, right after a full hour has been filled. The
        // counters below keep the last iteration's values.
        bytes = hour.book.memory_bytes();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["cells"] = static_cast<double>(cells);
    // `cells` is never zero here, because `hour_rows` is positive and each scan counts at least
    // its header cells.
    state.counters["bytes_per_cell"] = static_cast<double>(bytes) / static_cast<double>(cells);
    state.counters["peak_rss_MB"] = peak_rss_megabytes();
}
BENCHMARK(BM_LogAnHourOfTab1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The hour is logged once, outside the timing. Each iteration then saves the same book over the
// same file, so only the save cost is measured.
void BM_SaveAnHourOfTab1(benchmark::State& state) {
    LoggedHour hour;
    log_hour(hour);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "tarvik_workbook_bench.xls";
    for (auto _ : state) hour.book.save_as(file);
    // The file size and sheet count come from the last save, and the file is removed after the
    // counters are read.
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
    state.counters["sheets"] = hour.book.worksheet_count();
    state.counters["peak_rss_MB"] = peak_rss_megabytes();
    std::filesystem::remove(file);
}
BENCHMARK(BM_SaveAnHourOfTab1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
