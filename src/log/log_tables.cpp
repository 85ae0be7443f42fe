/*
 * Finds the table the log follows on the selected tab and reads the label beside the polling
 * cursor. The returned label views point into the tab's entries.
 */
#include "log/log_tables.h"

#include "tables/measurement_tabs.h"
#include "tables/parameter_table.h"
#include "window/main_window.h"

namespace tarvik {

namespace {

bool inside(const MainWindow& w, const LogTable& table) {
    // The value column must leave column value-1 for the label. Rows are 1-based and at most
    // row_count.
    return w.polling.list_row >= 1 && w.polling.list_row <= table.row_count() &&
           w.polling.list_value_column >= 1 &&
           w.polling.list_value_column < static_cast<int>(table.list->columns().size());
}

}  // namespace

int LogTable::row_count() const {
    return static_cast<int>(list->row_count());
}

std::optional<LogTable> selected_log_table(MainWindow& w) {
    const MeasurementTab* tab = measurement_tab(w.SSTab1.tab());
    if (tab == nullptr) return std::nullopt;
    const std::vector<TableEntry>& entries = tab->entries();
    return LogTable{&(w.*tab->list), entries.front().label, entries.back().label,
                    static_cast<int>(entries.size())};
}

std::string_view current_label(const MainWindow& w, const LogTable& table) {
    // An empty label matches neither the first nor the last label, so no scan starts or ends on
    // it.
    if (!inside(w, table)) return {};
    return table.list->cell(w.polling.list_row, w.polling.list_value_column - 1);
}

}  // namespace tarvik
