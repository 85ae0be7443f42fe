#pragma once

namespace tarvik {

struct MainWindow;

// The polling flag of a measurement tab (the poll outstanding belongs to that tab), or nullptr
// for tabs 0, 2 and 3.
bool* polling_flag(MainWindow& w, int tab);

// Rows of a measurement tab's table; 0 for tabs 0, 2 and 3.
int table_row_count(int tab);

bool any_polling_flag(const MainWindow& w);
void clear_polling_flags(MainWindow& w);

}  // namespace tarvik
