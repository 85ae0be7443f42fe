#include "log/log_tables.h"

#include "connection/main_window.h"

namespace tarvik {

namespace {

bool inside(const MainWindow& w, const LogTable& table) {
    return w.list_row >= 1 && w.list_row <= table.row_count() && w.list_value_column >= 1 &&
           w.list_value_column < static_cast<int>(table.list->columns().size());
}

}  // namespace

int LogTable::row_count() const {
    return static_cast<int>(list->row_count());
}

std::optional<LogTable> selected_log_table(MainWindow& w) {
    switch (w.SSTab1.tab()) {
        case tab_read_only_3x:
            return LogTable{&w.ListView1, "Volts1", "ITHD F L3"};
        case tab_sag_swell:
            return LogTable{&w.ListView3, "Sag1 min/hr", "OverCurrent30 dd/mm/yy"};
        case tab_tod_summary:
            return LogTable{&w.ListView4, "Today's TZ1 KWh Imp", "Today's TZ6 KVAh Cost"};
        case tab_tod_zonewise:
            return LogTable{&w.ListView5, "TZ1 Date1 Energy", "TZ6 Date31 Cost"};
        case tab_user_assigned_register:
            return LogTable{&w.ListView6, "Volts1", "Overcurrent30 dd/mm/yy"};
        default:
            return std::nullopt;
    }
}

std::string_view current_label(const MainWindow& w, const LogTable& table) {
    if (!inside(w, table)) return {};
    return table.list->cell(w.list_row, w.list_value_column - 1);
}

std::string_view current_value_text(const MainWindow& w, const LogTable& table) {
    if (!inside(w, table)) return {};
    return table.list->cell(w.list_row, w.list_value_column);
}

}  // namespace tarvik
