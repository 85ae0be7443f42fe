/*
 * Generates tab 6's zone-wise entries and builds them into ListView5 in two calls, columns and
 * first rows before the rest. The entries run date by date, six zone energies and then six zone
 * costs, with offsets two apart from 0. The second call also clears monitoring_active.
 */
#include "tables/tod_zonewise_table.h"

#include <string>

#include "window/main_window.h"

namespace tarvik {

namespace {

constexpr int dates = 31;
constexpr int zones = 6;

std::vector<TableEntry> make_entries() {
    std::vector<TableEntry> entries;
    for (int date = 1; date <= dates; ++date) {
        for (const char* quantity : {"Energy", "Cost"}) {
            for (int zone = 1; zone <= zones; ++zone) {
                // Each date takes 12 entries, so date 2 starts at entry 12. "TZ1 Date2 Energy"
                // therefore sits at offset 24, and 31 dates give 372 entries.
                const int offset = 2 * static_cast<int>(entries.size());
                entries.push_back({offset, "TZ" + std::to_string(zone) + " Date" +
                                               std::to_string(date) + " " + quantity});
            }
        }
    }
    return entries;
}

constexpr ParameterTableLayout layout{
    tod_zonewise_table, tod_zonewise_rows, {15, 8, 8.3, 41, 15, 8, 8.3, 41, 15, 8, 8.3}};

}  // namespace

const std::vector<TableEntry>& tod_zonewise_table() {
    static const std::vector<TableEntry> entries = make_entries();
    return entries;
}

void load_TOD_Zonewise1(MainWindow& w) {
    build_parameter_table(w.ListView5, layout, TableBuildStep::columns_and_rows_to_91);
}

void load_TOD_Zonewise2(MainWindow& w) {
    build_parameter_table(w.ListView5, layout, TableBuildStep::rows_from_92);
    w.polling.monitoring_active = false;
}

}  // namespace tarvik
