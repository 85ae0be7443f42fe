#include "connection/tab_switching.h"

#include "assignable/assignment_words.h"
#include "assignable/mapping_page.h"
#include "connection/assignment_word_read.h"
#include "connection/tab_reminders.h"
#include "log/log_workbook.h"
#include "setup/search_page.h"
#include "setup/setup_page.h"
#include "tables/measurement_tabs.h"
#include "transport/meter_connection.h"
#include "window/main_window.h"
#include "window/status_texts.h"

namespace tarvik {

namespace {

void hide_mode_options(MainWindow& w) {
    w.normal_data.set_visible(false);
    w.mapped_data.set_visible(false);
}

void select_polling_mode(MainWindow& w, int tab) {
    if (tab == tab_user_assigned_register) {
        w.mapped_data.set_value(true);
        w.polling.mapped_data_mode = true;
        w.polling.normal_data_mode = false;
        w.normal_data.set_value(false);
    } else {
        w.mapped_data.set_value(false);
        w.normal_data.set_value(true);
        w.polling.normal_data_mode = true;
        w.polling.mapped_data_mode = false;
    }
}

// The entered tab's flag rises; the others fall.
void set_polling_flags(MainWindow& w, int tab) {
    clear_polling_flags(w);
    *polling_flag(w, tab) = true;
}

void enter_measurement_tab(MainWindow& w, int tab) {
    const TabReminder& reminder = tab_reminder(tab);
    w.dialogs.warning(reminder.title, reminder.text);
    // The request of the tab left behind is no longer awaited; its reply must not reach this one.
    abandon_outstanding_request(w);
    // Tab 7 shows no value by words read before it was entered: they may have changed since.
    if (tab == tab_user_assigned_register) {
        read_assignment_words_again(w);
    } else {
        stop_assignment_word_retry(w);
    }
    hide_mode_options(w);
    select_polling_mode(w, tab);
    connection_check(w);
    w.ipaddress_check_for_3x.set_visible(false);
    w.excel_address.set_visible(true);
    w.excel_label.set_visible(true);
    leave_search_page(w);
    set_polling_flags(w, tab);
    w.transport.holding_register_request = false;
    w.Combo1.set_visible(false);
    w.polling.poll_block_index = 1;
    w.cmdConnect.set_enabled(true);
}

// Tabs 0, 2 and 3 poll nothing: polling stops, whatever was awaited is dropped, and the log of
// a live connection ends with it.
void leave_monitoring(MainWindow& w) {
    hide_mode_options(w);
    w.Timer1.set_enabled(false);
    // The assignment words are read again by the next CONNECT; a read failing here would keep
    // reporting on a page that polls nothing.
    w.Timer5.set_enabled(false);
    w.polling.mapped_value_count = 0;
    abandon_outstanding_request(w);
    w.polling.poll_block_index = 0;
    clear_polling_flags(w);
    w.cmdConnect.set_caption(connect_caption);
    w.polling.connection_status = false;
    if (w.log.log_connection_active) closing_timing(w);
    w.excel_address.set_locked(false);
}

}  // namespace

void SSTab1_Click(MainWindow& w, int) {
    const int tab = w.SSTab1.tab();
    // An assignment word read still awaited is dropped with the tab left behind.
    w.mapping.uar_read_pending = false;
    w.mapping.uar_fill_selectors = false;
    if (is_measurement_tab(tab)) {
        enter_measurement_tab(w, tab);
        return;
    }
    leave_monitoring(w);
    switch (tab) {
        case tab_read_write_4x:
            enter_setup_page(w);
            break;
        case tab_search_devices:
            enter_search_page(w);
            break;
        default:
            leave_search_page(w);
            enter_mapping_page(w);
            break;
    }
}

}  // namespace tarvik
