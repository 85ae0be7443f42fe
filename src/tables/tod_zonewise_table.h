#pragma once

#include <vector>

#include "tables/parameter_table.h"

namespace tarvik {

struct MainWindow;

inline constexpr int tod_zonewise_rows = 124;

// Tab 6's 372 zone-wise entries in register order: for each date 1 to 31, the energies of
// zones 1 to 6 and then their costs.
const std::vector<TableEntry>& tod_zonewise_table();

// Build tab 6's table in ListView5: the columns and rows 1 to 91, then the remaining rows.
void load_TOD_Zonewise1(MainWindow& w);
void load_TOD_Zonewise2(MainWindow& w);

}  // namespace tarvik
