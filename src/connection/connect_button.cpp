/*
 * Handles CONNECT and DISCONNECT on the measurement tabs, using the window's flat state members.
 * cmdConnect_Click checks the address, then the port, arms Timer5, resets the list cursor, calls
 * connection_check and names the log. It then branches on connection_status. connect opens the log
 * workbook if one is needed, sets poll_block_index to 1 and starts timing. disconnect closes
 * timing, stops Timer1 and zeroes the index. The tab's polling flag follows connection_status in
 * both branches.
 */
#include "connection/connect_button.h"

#include "connection/address_check.h"
#include "connection/endpoint_text.h"
#include "connection/main_window.h"
#include "connection/measurement_status.h"
#include "connection/measurement_tabs.h"
#include "connection/meter_connection.h"
#include "connection/status_texts.h"
#include "log/log_file_name.h"
#include "log/log_workbook.h"

namespace tarvik {

namespace {

// Leaves poll_block_index at 0, which names no block; the next connect sets it to 1.
void disconnect(MainWindow& w, bool& polling) {
    w.log_connection_active = false;
    closing_timing(w);
    w.Timer1.set_enabled(false);
    w.poll_block_index = 0;
    polling = false;
    w.connection_status = false;
    w.monitoring_active = false;
    w.cmdConnect.set_caption(connect_caption);
}

void connect(MainWindow& w, bool& polling) {
    // A workbook is opened only when one is needed; the flag is then cleared so later CONNECTs
    // reuse it.
    if (w.log_workbook_needed) {
        open_log_workbook(w);
        w.log_workbook_needed = false;
    }
    w.log_connection_active = true;
    w.poll_block_index = 1;
    w.connection_status = true;
    w.cmdConnect.set_caption(disconnect_caption);
    w.monitoring_active = true;
    polling = true;
    connection_start_timing(w);
    // The log location box is locked while monitoring runs.
    w.excel_address.set_locked(true);
}

}  // namespace

void cmdConnect_Click(MainWindow& w) {
    // Tabs without a polling flag return null, so the click does nothing there.
    bool* polling = polling_flag(w, w.SSTab1.tab());
    if (polling == nullptr) return;
    // Stores 255 for a valid address and 0 otherwise.
    w.ipaddress_check = ipaddress_value_check(w) ? valid_ipaddress_check : 0;
    if (w.ipaddress_check != valid_ipaddress_check) {
        show_measurement_status(w, invalid_ipaddress);
        w.Timer4.set_enabled(false);
        return;
    }
    if (!parse_port(w.txtPort.text())) {
        show_measurement_status(w, invalid_port);
        return;
    }
    // Timer5 is enabled on both CONNECT and DISCONNECT.
    w.Timer5.set_enabled(true);
    w.list_row = 1;
    w.list_value_column = 2;
    connection_check(w);
    w.network_update_pending = false;
    w.ipaddress_check_for_3x.set_visible(false);
    w.log_started = true;
    w.excel_address.set_visible(true);
    w.excel_label.set_visible(true);
    if (w.host_changed) {
        // The log left open by an address edit belongs to the old meter.
        if (!w.log_workbook_needed) closing_timing(w);
        w.host_changed = false;
    }
    // The log file name is rebuilt on every click, unless the user has typed one.
    if (!w.log_name_edited) w.excel_address.set_text(log_file_name(w));
    if (w.connection_status) {
        disconnect(w, *polling);
    } else {
        connect(w, *polling);
    }
}

}  // namespace tarvik
