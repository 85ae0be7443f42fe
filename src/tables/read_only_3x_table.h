#pragma once

#include <vector>

#include "tables/parameter_table.h"

namespace tarvik {

struct MainWindow;

inline constexpr int read_only_3x_rows = 91;

// Tab 1's 271 measurements in register order.
const std::vector<TableEntry>& read_only_3x_table();

// Builds tab 1's table in ListView1.
void load_3x(MainWindow& w);

}  // namespace tarvik
