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
                const int offset = 2 * static_cast<int>(entries.size());
                entries.push_back({offset, "TZ" + std::to_string(zone) + " Date" +
                                               std::to_string(date) + " " + quantity});
            }
        }
    }
    return entries;
}

}  // namespace

const std::vector<TableEntry>& tod_zonewise_table() {
    static const std::vector<TableEntry> entries = make_entries();
    return entries;
}

void load_TOD_Zonewise1(MainWindow& w) {
    add_table_columns(w.ListView5, tod_zonewise_divisors);
    add_table_rows(w.ListView5, tod_zonewise_table(), tod_zonewise_rows, 1, first_build_last_row);
}

void load_TOD_Zonewise2(MainWindow& w) {
    add_table_rows(w.ListView5, tod_zonewise_table(), tod_zonewise_rows, first_build_last_row + 1,
                   tod_zonewise_rows);
    w.polling.monitoring_active = false;
}

}  // namespace tarvik
