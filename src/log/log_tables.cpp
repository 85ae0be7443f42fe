#include "log/log_tables.h"

#include "connection/main_window.h"
#include "connection/measurement_tabs.h"
#include "tables/parameter_table.h"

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
    const MeasurementTab* tab = measurement_tab(w.SSTab1.tab());
    if (tab == nullptr) return std::nullopt;
    const std::vector<TableEntry>& entries = tab->entries();
    return LogTable{&(w.*tab->list), entries.front().label, entries.back().label};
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
