#pragma once

#include <vector>

#include "tables/parameter_table.h"

namespace tarvik {

struct MainWindow;

inline constexpr int tod_summary_rows = 164;

// Tab 5's 490 tariff summary entries in register order: energies and costs of today's zones,
// of each date and of each month.
const std::vector<TableEntry>& tod_summary_table();

// Build tab 5's table in ListView4: the columns and rows 1 to 91, then the remaining rows.
void load_TOD_SummaryData1(MainWindow& w);
void load_TOD_SummaryData2(MainWindow& w);

}  // namespace tarvik
