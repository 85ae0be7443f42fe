#include "tables/sag_swell_table.h"

#include "tables/event_record_entries.h"
#include "window/main_window.h"

namespace tarvik {

const std::vector<TableEntry>& sag_swell_table() {
    static const std::vector<TableEntry> entries =
        event_record_entries({"Sag", "Swell", "OverCurrent"});
    return entries;
}

void load_sag(MainWindow& w) {
    add_table_columns(w.ListView3, sag_swell_divisors);
    add_table_rows(w.ListView3, sag_swell_table(), sag_swell_rows, 1, sag_swell_rows);
    w.polling.monitoring_active = false;
}

}  // namespace tarvik
