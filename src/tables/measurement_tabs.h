#pragma once

#include <vector>

namespace tarvik {

struct MainWindow;
struct PollingState;
struct TableEntry;
class ReportList;

// What the program knows of a measurement tab: its table, the flag that marks a poll as its own,
// and the table's entries in register order.
struct MeasurementTab {
    int tab;
    ReportList MainWindow::*list;
    bool PollingState::*polling;
    int rows;
    const std::vector<TableEntry>& (*entries)();
};

// The measurement tab's description, or nullptr for tabs 0, 2 and 3.
const MeasurementTab* measurement_tab(int tab);
bool is_measurement_tab(int tab);

// The table shown on a measurement tab, or nullptr for tabs 0, 2 and 3.
ReportList* measurement_list(MainWindow& w, int tab);

// The polling flag of a measurement tab (the poll outstanding belongs to that tab), or nullptr
// for tabs 0, 2 and 3.
bool* polling_flag(MainWindow& w, int tab);

// Rows of a measurement tab's table; 0 for tabs 0, 2 and 3.
int table_row_count(int tab);

bool any_polling_flag(const MainWindow& w);
void clear_polling_flags(MainWindow& w);

}  // namespace tarvik
