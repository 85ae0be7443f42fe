/*
 * Maps each of the five measurement tabs to its list control, its polling flag, its row count and
 * its entry table, and answers lookups by tab number. Every lookup goes through measurement_tab, a
 * linear search of this table. A tab that is not listed therefore gives nullptr, or 0 rows,
 * instead of an error. The list and the flag are member pointers resolved against the window
 * passed in, so the one static table serves any MainWindow.
 */
#include "tables/measurement_tabs.h"

#include <algorithm>
#include <array>

#include "tables/read_only_3x_table.h"
#include "tables/sag_swell_table.h"
#include "tables/tod_summary_table.h"
#include "tables/tod_zonewise_table.h"
#include "tables/user_assigned_register_table.h"
#include "window/main_window.h"

namespace tarvik {

namespace {

// A tab added here is picked up by every lookup below; a tab missing from this table counts as a
// non-measurement tab.
const std::array<MeasurementTab, 5> measurement_tabs{{
    {tab_read_only_3x, &MainWindow::ListView1, &PollingState::polling_3x, read_only_3x_rows,
     read_only_3x_table},
    {tab_sag_swell, &MainWindow::ListView3, &PollingState::polling_sag, sag_swell_rows,
     sag_swell_table},
    {tab_tod_summary, &MainWindow::ListView4, &PollingState::polling_tod_summary, tod_summary_rows,
     tod_summary_table},
    {tab_tod_zonewise, &MainWindow::ListView5, &PollingState::polling_tod_zonewise,
     tod_zonewise_rows, tod_zonewise_table},
    {tab_user_assigned_register, &MainWindow::ListView6, &PollingState::polling_uar,
     user_assigned_register_rows, user_assigned_register_table},
}};

}  // namespace

const MeasurementTab* measurement_tab(int tab) {
    const auto found =
        std::find_if(measurement_tabs.begin(), measurement_tabs.end(),
                     [tab](const MeasurementTab& entry) { return entry.tab == tab; });
    return found == measurement_tabs.end() ? nullptr : &*found;
}

bool is_measurement_tab(int tab) {
    return measurement_tab(tab) != nullptr;
}

ReportList* measurement_list(MainWindow& w, int tab) {
    const MeasurementTab* entry = measurement_tab(tab);
    // entry->list names a member, not an object; w.*entry->list selects that member of this
    // window.
    return entry == nullptr ? nullptr : &(w.*entry->list);
}

bool* polling_flag(MainWindow& w, int tab) {
    const MeasurementTab* entry = measurement_tab(tab);
    // Resolved in the same way against w.polling rather than against the window itself.
    return entry == nullptr ? nullptr : &(w.polling.*entry->polling);
}

int table_row_count(int tab) {
    const MeasurementTab* entry = measurement_tab(tab);
    return entry == nullptr ? 0 : entry->rows;
}

bool any_polling_flag(const MainWindow& w) {
    return std::any_of(measurement_tabs.begin(), measurement_tabs.end(),
                       [&w](const MeasurementTab& entry) { return w.polling.*entry.polling; });
}

void clear_polling_flags(MainWindow& w) {
    // Only the five listed flags are cleared; other PollingState fields, such as
    // monitoring_active, are left as they are.
    for (const MeasurementTab& entry : measurement_tabs) w.polling.*entry.polling = false;
}

}  // namespace tarvik
