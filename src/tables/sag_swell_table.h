#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "tables/parameter_table.h"

namespace tarvik {

struct MainWindow;

inline constexpr int sag_swell_rows = 60;

// The meter's 180 event records in register order from offset 580: for each event word (sag,
// swell, overcurrent) and event 1 to 30, the time and then the date of the event. Tabs 4 and 7
// spell the third word differently, so each table passes its own words.
std::vector<TableEntry> event_record_entries(const std::array<std::string_view, 3>& words);

// Tab 4's event records: sag, swell, then "OverCurrent" events.
const std::vector<TableEntry>& sag_swell_table();

// Builds tab 4's table in ListView3.
void load_sag(MainWindow& w);

}  // namespace tarvik
