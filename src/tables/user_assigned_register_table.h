#pragma once

#include <vector>

#include "tables/parameter_table.h"

namespace tarvik {

struct MainWindow;

inline constexpr int user_assigned_register_rows = 150;

// The 450 parameters the user assignable registers can carry, in register order. Tab 7 shows
// them, and the assignable parameter catalogue lists the same registers in the same order, so
// entry k here is catalogue entry k.
const std::vector<TableEntry>& user_assigned_register_table();

// Build tab 7's table in ListView6: the columns and rows 1 to 91, then the remaining rows.
void load_uar1(MainWindow& w);
void load_uar2(MainWindow& w);

}  // namespace tarvik
