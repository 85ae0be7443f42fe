/*
 * Generates tab 5's tariff summary entries and builds them into ListView4 in two calls. The
 * entries run through the six blocks in order, each energy kind within a block, and numbers 1 to
 * count within a kind, so their offsets rise by 2 per entry from offset 2. load_TOD_SummaryData1
 * builds the columns and the first rows and must come first. load_TOD_SummaryData2 adds the rest
 * and then clears monitoring_active.
 */
#include "tables/tod_summary_table.h"

#include <array>
#include <string>
#include <string_view>

#include "window/main_window.h"

namespace tarvik {

namespace {

constexpr std::array<std::string_view, 5> energy_kinds{"KWh Imp", "KWh Exp", "KVArh Imp",
                                                       "KVArh Exp", "KVAh"};

// A run of entries: for each energy kind in turn, numbers 1 to `count` of the prefix.
struct SummaryBlock {
    std::string_view prefix;
    int count;
    std::string_view suffix;
};

// The order here is register order. "Date" and "Month" appear twice, the second time as costs, so
// moving or resizing a block shifts the offset of every later entry.
constexpr std::array<SummaryBlock, 6> blocks{{
    {"Today's TZ", 6, ""},
    {"Date", 31, ""},
    {"Month", 12, ""},
    {"Date", 31, " Cost"},
    {"Month", 12, " Cost"},
    {"Today's TZ", 6, " Cost"},
}};

// The first value sits in the second register pair; offset 0 is not part of this table.
constexpr int first_offset = 2;

std::vector<TableEntry> make_entries() {
    std::vector<TableEntry> entries;
    for (const SummaryBlock& block : blocks) {
        for (const std::string_view kind : energy_kinds) {
            for (int number = 1; number <= block.count; ++number) {
                // The first "Date" entry follows 6 * 5 = 30 zone entries, so it sits at 2 + 2 * 30
                // = 62. The 98 numbers per kind times 5 kinds give the 490 entries.
                const int offset = first_offset + 2 * static_cast<int>(entries.size());
                // Names put the number before the kind and the suffix last, for example "Date1 KWh
                // Imp Cost".
                entries.push_back({offset, std::string(block.prefix) + std::to_string(number) +
                                               " " + std::string(kind) +
                                               std::string(block.suffix)});
            }
        }
    }
    return entries;
}

constexpr ParameterTableLayout layout{
    tod_summary_table, tod_summary_rows, {17, 7.05, 10, 52, 17, 7.25, 9, 52, 17, 5.9, 9}};

}  // namespace

const std::vector<TableEntry>& tod_summary_table() {
    // The table is built once, on the first call, and every later call returns that same vector.
    static const std::vector<TableEntry> entries = make_entries();
    return entries;
}

void load_TOD_SummaryData1(MainWindow& w) {
    build_parameter_table(w.ListView4, layout, TableBuildStep::columns_and_rows_to_91);
}

void load_TOD_SummaryData2(MainWindow& w) {
    build_parameter_table(w.ListView4, layout, TableBuildStep::rows_from_92);
    w.polling.monitoring_active = false;
}

}  // namespace tarvik
