#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "tables/parameter_table.h"

namespace tarvik {

// The meter's 180 event records in register order: for each event word (sag, swell,
// overcurrent) and event 1 to 30, the time and then the date of the event.
inline constexpr int event_record_first_offset = 580;
inline constexpr int event_record_count = 180;

// Tabs 4 and 7 spell the third word differently, so each table passes its own words.
std::vector<TableEntry> event_record_entries(const std::array<std::string_view, 3>& words);

}  // namespace tarvik
