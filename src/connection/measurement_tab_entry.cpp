/*
 * Prepares the window when a measurement tab is entered. It shows the tab's reminder and drops any
 * awaited request. It then picks normal or mapped polling for the tab and makes sure a TCP
 * connection exists. Last it clears search and entry state and sets the polling flags, so the next
 * poll tick starts the tab's scan at block 1.
 */
#include "connection/main_window.h"
#include "connection/meter_connection.h"
#include "connection/tab_entries.h"
#include "connection/tab_reminders.h"

namespace tarvik {

namespace {

// The user assigned register tab polls in mapped mode and every other tab polls in normal mode;
// the option buttons and the two mode flags are set to agree.
void select_polling_mode(MainWindow& w, int tab) {
    if (tab == tab_user_assigned_register) {
        w.mapped_data.set_value(true);
        w.mapped_data_mode = true;
        w.normal_data_mode = false;
        w.normal_data.set_value(false);
    } else {
        w.mapped_data.set_value(false);
        w.normal_data.set_value(true);
        w.normal_data_mode = true;
        w.mapped_data_mode = false;
    }
}

// The entered tab's flag rises; the flags of the tabs before it in the tab row fall.
void set_polling_flags(MainWindow& w, int tab) {
    switch (tab) {
        case tab_read_only_3x:
            w.polling_3x = true;
            w.polling_sag = false;
            break;
        case tab_sag_swell:
            w.polling_sag = true;
            w.polling_3x = false;
            break;
        case tab_tod_summary:
            w.polling_tod_summary = true;
            w.polling_tod_zonewise = false;
            w.polling_sag = false;
            w.polling_3x = false;
            break;
        case tab_tod_zonewise:
            w.polling_tod_zonewise = true;
            w.polling_sag = false;
            w.polling_tod_summary = false;
            w.polling_3x = false;
            break;
        // Any tab without a case lands here, the user assigned register tab among them, and raises
        // polling_uar.
        default:
            w.polling_uar = true;
            w.polling_tod_summary = false;
            w.polling_tod_zonewise = false;
            w.polling_sag = false;
            w.polling_3x = false;
            break;
    }
}

}  // namespace

void enter_measurement_tab(MainWindow& w, int tab) {
    const TabReminder& reminder = tab_reminder(tab);
    w.dialogs.warning(reminder.title, reminder.text);
    // The request of the tab left behind is no longer awaited; its reply must not reach this one.
    abandon_outstanding_request(w);
    w.normal_data.set_visible(false);
    w.mapped_data.set_visible(false);
    select_polling_mode(w, tab);
    // connection_check closes a UDP search socket and switches it back to TCP, then connects when
    // no connection is established.
    connection_check(w);
    w.ipaddress_check_for_3x.set_visible(false);
    w.excel_address.set_visible(true);
    w.excel_label.set_visible(true);
    w.device_search_mode = false;
    set_polling_flags(w, tab);
    w.holding_register_request = false;
    w.Combo1.set_visible(false);
    // Blocks are numbered from 1, so this restarts the scan at the first block; the setup and
    // search pages leave 0 here.
    w.poll_block_index = 1;
    w.cmdConnect.set_enabled(true);
    w.ListView2.set_enabled(true);
    w.enter_4x_value.set_text("");
    w.found_device_count = 0;
    w.password_check.set_visible(false);
}

}  // namespace tarvik
