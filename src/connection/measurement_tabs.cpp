/*
 * Maps a measurement tab number to its polling flag inside MainWindow and to its table's row
 * count, and tests or clears the five polling flags together. A tab outside the five gives nullptr
 * or 0, so callers must check before using the result.
 */
#include "connection/measurement_tabs.h"

#include "connection/main_window.h"
#include "tables/read_only_3x_table.h"
#include "tables/sag_swell_table.h"
#include "tables/tod_summary_table.h"
#include "tables/tod_zonewise_table.h"
#include "tables/user_assigned_register_table.h"

namespace tarvik {

// The pointer aims into w, so it stays valid only as long as the window does; writing through it
// sets that tab's flag.
bool* polling_flag(MainWindow& w, int tab) {
    switch (tab) {
        case tab_read_only_3x:
            return &w.polling_3x;
        case tab_sag_swell:
            return &w.polling_sag;
        case tab_tod_summary:
            return &w.polling_tod_summary;
        case tab_tod_zonewise:
            return &w.polling_tod_zonewise;
        case tab_user_assigned_register:
            return &w.polling_uar;
        default:
            return nullptr;
    }
}

int table_row_count(int tab) {
    switch (tab) {
        case tab_read_only_3x:
            return read_only_3x_rows;
        case tab_sag_swell:
            return sag_swell_rows;
        case tab_tod_summary:
            return tod_summary_rows;
        case tab_tod_zonewise:
            return tod_zonewise_rows;
        case tab_user_assigned_register:
            return user_assigned_register_rows;
        default:
            return 0;
    }
}

// True while any measurement tab has a poll in progress; clear_polling_flags below makes it false
// again.
bool any_polling_flag(const MainWindow& w) {
    return w.polling_3x || w.polling_sag || w.polling_tod_zonewise || w.polling_tod_summary ||
           w.polling_uar;
}

void clear_polling_flags(MainWindow& w) {
    w.polling_3x = false;
    w.polling_sag = false;
    w.polling_tod_zonewise = false;
    w.polling_tod_summary = false;
    w.polling_uar = false;
}

}  // namespace tarvik
