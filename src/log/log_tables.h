#pragma once

#include <optional>
#include <string_view>

namespace tarvik {

struct MainWindow;
class ReportList;

// The measurement table the log follows on the selected tab: a scan starts at its first label
// and ends at its last, compared as exact texts (tabs 4 and 7 spell "OverCurrent" differently).
struct LogTable {
    ReportList* list = nullptr;
    std::string_view first_label;
    std::string_view last_label;
    int entry_count = 0;

    int row_count() const;
};

// The selected tab's table; none on tabs 0, 2 and 3.
std::optional<LogTable> selected_log_table(MainWindow& w);

// The label beside the current value cell (list_row, list_value_column), or "" while that cell
// lies outside the table (a tab switch leaves the cursor of the previous table until the next
// poll).
std::string_view current_label(const MainWindow& w, const LogTable& table);

}  // namespace tarvik
