#pragma once

#include <vector>

#include "tables/parameter_table.h"

namespace tarvik {

struct MainWindow;

inline constexpr int sag_swell_rows = 60;
inline constexpr ColumnDivisors sag_swell_divisors{15, 8.7, 9, 41, 15, 8, 8.75, 41, 15, 6.25, 8.75};

// Tab 4's 180 event records in register order: sag, swell, then overcurrent events.
const std::vector<TableEntry>& sag_swell_table();

// Builds tab 4's table in ListView3.
void load_sag(MainWindow& w);

}  // namespace tarvik
