/*
 * Handles the window's life. On load it sizes the window, tab control and five lists to the
 * screen, builds every table and sets the start-up flags. On unload it either saves the log, or
 * refuses the close while a started log has no location, and it stops the timers. A stop signal
 * stops the timers, saves each open log and reports where it went. Each path that lets the program
 * end closes the meter connection last.
 */
#include "connection/start_up.h"

#include <filesystem>

#include "assignable/selector_lists.h"
#include "log/log_location.h"
#include "log/log_save_messages.h"
#include "log/log_workbook.h"
#include "setup/search_page.h"
#include "setup/setup_page.h"
#include "tables/measurement_tabs.h"
#include "tables/read_only_3x_table.h"
#include "tables/sag_swell_table.h"
#include "tables/tod_summary_table.h"
#include "tables/tod_zonewise_table.h"
#include "tables/user_assigned_register_table.h"
#include "transport/meter_connection.h"
#include "window/main_window.h"

namespace tarvik {

namespace {

// Passes the value through float, keeping about seven significant digits.
double single(double value) {
    return static_cast<double>(static_cast<float>(value));
}

void size_to_screen(MainWindow& w) {
    w.window_rect.width = w.screen.width_twips;
    w.window_rect.height = w.screen.height_twips;
    // For a screen 14400 twips wide, the tab gets 14257.43 twips and each list 14048.78.
    w.SSTab1.set_width(single(w.screen.width_twips / 1.01));
    w.SSTab1.set_height(single(w.screen.height_twips / 1.16));
    for (ReportList* list :
         {&w.ListView1, &w.ListView3, &w.ListView4, &w.ListView5, &w.ListView6}) {
        list->set_width(single(w.screen.width_twips / 1.025));
        list->set_height(single(w.screen.height_twips / 1.29));
    }
}

void build_tables(MainWindow& w) {
    load_3x(w);
    load_4x(w);
    load_sag(w);
    load_TOD_SummaryData1(w);
    load_TOD_SummaryData2(w);
    load_TOD_Zonewise1(w);
    load_TOD_Zonewise2(w);
    load_uar1(w);
    load_uar2(w);
    load_user_assignable_register(w);
    load_user_assignable_register1(w);
    load_user_assignable_register2(w);
    load_user_assignable_register3(w);
    load_search_devices(w);
}

void refuse_close(MainWindow& w, int& cancel) {
    w.Timer1.set_enabled(false);
    w.polling.poll_block_index = 0;
    w.polling.polling_3x = false;
    w.polling.polling_sag = false;
    w.polling.polling_tod_zonewise = false;
    w.polling.polling_tod_summary = false;
    w.polling.polling_uar = false;
    w.polling.connection_status = false;
    w.cmdConnect.set_caption("CONNECT");
    // The watchdog stops with the other timers: a request still awaited would hold the next
    // CONNECT's polls back for good.
    forget_outstanding_request(w);
    // A nonzero cancel also keeps Form_Unload from closing the meter connection.
    cancel = 1;
    // The open log is saved under the name the user is now asked for.
    w.log.log_location.clear();
    w.excel_address.set_text(log_folder_text(w));
    if (is_measurement_tab(w.SSTab1.tab())) {
        w.ipaddress_check_for_3x.set_enabled(true);
        w.ipaddress_check_for_3x.set_visible(true);
        w.ipaddress_check_for_3x.set_text("Before DISCONNECT Enter Location to store data");
    }
}

void stop_timers(MainWindow& w) {
    // Also runs after refuse_close, so a refused close still leaves these timers off.
    for (Timer* timer : {&w.Timer1, &w.Timer2, &w.Timer3, &w.Timer4, &w.Timer5, &w.Timer7}) {
        timer->set_enabled(false);
    }
}

}  // namespace

void Form_Load(MainWindow& w) {
    size_to_screen(w);
    w.normal_data.set_value(true);
    w.normal_data.set_visible(false);
    w.mapped_data.set_visible(false);
    build_tables(w);
    // The log begins at row 1 of sheet 1 with a workbook marked as needed; queries are numbered
    // from 1.
    w.log.log_row = 1.0;
    w.log.log_sheet_index = 1;
    w.log.log_workbook_needed = true;
    w.excel_address.set_visible(true);
    w.excel_label.set_visible(true);
    w.read_select.set_value(true);
    w.setup.read_4x_data = true;
    // Tab 0 reads holding registers. Entering a measurement tab turns this off, so send_query then
    // asks for input registers.
    w.transport.holding_register_request = true;
    // CONNECT stays disabled until a measurement tab is entered.
    w.cmdConnect.set_enabled(false);
    w.password_check.set_visible(false);
    w.ipaddress_check_for_3x.set_visible(false);
    w.log.query_number = 1;
    // With no host entered, SEND and Combo1 stay disabled behind a prompt.
    if (w.txtHost.text().empty()) {
        w.transaction.set_text("Enter IpAddress Before Connect");
        w.SEND.set_enabled(false);
        w.Combo1.set_enabled(false);
    }
}

void Form_Unload(MainWindow& w, int& cancel) {
    // A given location saves the log. Otherwise a started log refuses the close, and the timers
    // stop either way.
    if (location_given(w, w.excel_address.text())) {
        close_log_at_exit(w);
    } else {
        if (w.polling.log_started) refuse_close(w, cancel);
        stop_timers(w);
    }
    // A request still unanswered must not reach the meter once the program has gone.
    if (cancel == 0) close_meter_connection(w);
}

void end_on_stop_signal(MainWindow& w) {
    // No poll or hourly tick may run between the saves below and the end of the event loop.
    stop_timers(w);
    // close_log_at_exit returns each saved file, and each one is reported.
    for (const std::filesystem::path& file : close_log_at_exit(w)) {
        tell_log_saved_at_exit(w, file);
    }
    close_meter_connection(w);
}

}  // namespace tarvik
