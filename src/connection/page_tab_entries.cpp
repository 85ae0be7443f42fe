/*
 * Entry handlers of the setup, search and mapping pages. Each one stops the poll timer and drops
 * whatever request was awaited. Each one also sets the connect button back to CONNECT and ends any
 * live log. Then it prepares its own page. The setup page connects over TCP once an address is
 * entered. The search page clears the address and closes the connection. The mapping page makes
 * sure a connection exists.
 */
#include "connection/main_window.h"
#include "connection/meter_connection.h"
#include "connection/status_texts.h"
#include "connection/tab_entries.h"
#include "log/log_workbook.h"

namespace tarvik {

namespace {

void hide_mode_options(MainWindow& w) {
    w.normal_data.set_visible(false);
    w.mapped_data.set_visible(false);
}

// Polling stops; whatever was awaited is dropped.
void stop_polling(MainWindow& w) {
    w.Timer1.set_enabled(false);
    w.mapped_value_count = 0;
    abandon_outstanding_request(w);
}

void end_monitoring(MainWindow& w) {
    w.cmdConnect.set_caption(connect_caption);
    w.connection_status = false;
}

// The log of a live connection ends when its tabs are left.
void close_live_log(MainWindow& w) {
    // closing_timing runs only for a log of a live connection; the address box is unlocked either
    // way.
    if (w.log_connection_active) closing_timing(w);
    w.excel_address.set_locked(false);
}

void switch_to_tcp(MainWindow& w) {
    // Only a socket left in UDP by the device search is closed; an open TCP connection is kept.
    if (w.sockMain.protocol() != SocketProtocol::udp) return;
    close_meter_connection(w);
    w.sockMain.set_protocol(SocketProtocol::tcp);
}

}  // namespace

void enter_setup_page(MainWindow& w) {
    hide_mode_options(w);
    w.Combo1.set_text("Select Parameter");
    w.Combo1.set_list_index(-1);
    stop_polling(w);
    w.poll_block_index = 0;
    switch_to_tcp(w);
    close_live_log(w);
    w.enter_4x_value.set_text("");
    w.Timer2.set_enabled(false);
    // With no address the setup page's sending controls are disabled and the status box shows a
    // hint. With an address, SEND is enabled and a connection is made if none is established.
    const bool no_address = w.txtHost.text().empty();
    if (no_address) {
        w.transaction.set_text(enter_ipaddress_for_4x);
        for (Control* control :
             std::initializer_list<Control*>{&w.SEND, &w.Combo1, &w.Frame2, &w.Frame1}) {
            control->set_enabled(false);
        }
    } else {
        w.transaction.set_text("");
        w.SEND.set_enabled(true);
    }
    if (!no_address && !w.connection_established) connect_to_meter(w);
    w.ListView2.set_enabled(true);
    w.password_check.set_visible(false);
    w.found_device_count = 0;
    w.device_search_mode = false;
    end_monitoring(w);
    w.cmdConnect.set_enabled(true);
    w.polling_3x = false;
    w.Combo1.set_visible(true);
}

void enter_search_page(MainWindow& w) {
    w.txtHost.set_text("");
    hide_mode_options(w);
    stop_polling(w);
    w.error_in_scan.set_visible(false);
    close_live_log(w);
    w.Timer2.set_enabled(false);
    // Unlike the other pages, the search page always closes the connection, because it has just
    // cleared the address box.
    close_meter_connection(w);
    w.poll_block_index = 0;
    w.cmdConnect.set_enabled(true);
    end_monitoring(w);
    w.polling_3x = false;
    w.holding_register_request = false;
    w.polling_sag = false;
    w.polling_tod_zonewise = false;
    w.polling_tod_summary = false;
    w.password_check.set_visible(false);
}

void enter_mapping_page(MainWindow& w) {
    w.enter_4x_value.set_text("");
    hide_mode_options(w);
    end_monitoring(w);
    stop_polling(w);
    w.found_device_count = 0;
    close_live_log(w);
    // Runs last, after polling has stopped and the request was dropped, so a search socket is
    // turned back to TCP and connected.
    connection_check(w);
}

}  // namespace tarvik
