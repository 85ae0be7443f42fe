/*
 * Handles the connection bar: CONNECT/DISCONNECT, edits of the address and port, key filters and
 * the clock. cmdConnect_Click reads the state before changing it. On CONNECT it checks the port,
 * asks for the assignment words again and starts Timer5. On DISCONNECT it drops any request still
 * outstanding. Both then go through connection_check and the log naming before connect or
 * disconnect. An address or port edit forgets the assignment words and closes an established
 * socket. On a measurement tab, an address edit also stops monitoring and sets host_changed, so
 * the next CONNECT closes the old meter's log.
 */
#include "connection/connection_bar.h"

#include "assignable/assignment_words.h"
#include "connection/address_check.h"
#include "connection/assignment_word_read.h"
#include "connection/auto_polling.h"
#include "connection/measurement_status.h"
#include "log/log_location.h"
#include "log/log_workbook.h"
#include "tables/measurement_tabs.h"
#include "transport/endpoint_text.h"
#include "transport/meter_connection.h"
#include "window/main_window.h"
#include "window/status_texts.h"

namespace tarvik {

namespace {

constexpr int backspace = 8;
constexpr int dot = '.';

bool is_digit_key(int key_ascii) {
    return key_ascii >= '0' && key_ascii <= '9';
}

// Zeroing key_ascii drops the key, and the hint goes to the transaction box.
void refuse_key(MainWindow& w, int& key_ascii) {
    key_ascii = 0;
    w.transaction.set_text(numeric_only);
}

// Unlike disconnect, this closes the socket and clears the polling flags of every tab. It keeps
// the log open and sets host_changed, so that the log is closed at the next CONNECT. It also
// restarts query_number at 1 and leaves the index at 1, ready for a new scan.
void stop_monitoring(MainWindow& w) {
    w.log.query_number = 1;
    w.log.log_connection_active = false;
    w.polling.host_changed = true;
    w.Timer1.set_enabled(false);
    w.polling.poll_block_index = 1;
    clear_polling_flags(w);
    w.polling.connection_status = false;
    w.polling.monitoring_active = false;
    w.cmdConnect.set_caption(connect_caption);
    close_meter_connection(w);
}

// Stops polling of this tab only: the socket stays open and the lamp goes white.
void disconnect(MainWindow& w, bool& polling) {
    w.log.log_connection_active = false;
    closing_timing(w);
    w.Timer1.set_enabled(false);
    w.polling.poll_block_index = 0;
    polling = false;
    w.polling.connection_status = false;
    w.polling.monitoring_active = false;
    w.cmdConnect.set_caption(connect_caption);
    activity_lamp_off(w);
}

// Starts the scan at block 1 and marks monitoring active; the poll tick itself is started
// elsewhere.
void connect(MainWindow& w, bool& polling) {
    if (w.log.log_workbook_needed) {
        open_log_workbook(w);
        w.log.log_workbook_needed = false;
    }
    w.log.log_connection_active = true;
    w.polling.poll_block_index = 1;
    w.polling.connection_status = true;
    w.cmdConnect.set_caption(disconnect_caption);
    w.polling.monitoring_active = true;
    polling = true;
    connection_start_timing(w);
    w.excel_address.set_locked(true);
}

}  // namespace

void cmdConnect_Click(MainWindow& w) {
    bool* polling = polling_flag(w, w.SSTab1.tab());
    if (polling == nullptr) return;
    // 255 means valid; anything else stops here, and the reply timer Timer4 is turned off.
    w.polling.ipaddress_check = ipaddress_value_check(w) ? valid_ipaddress_check : 0;
    if (w.polling.ipaddress_check != valid_ipaddress_check) {
        show_measurement_status(w, invalid_ipaddress);
        w.Timer4.set_enabled(false);
        return;
    }
    // Read once before connection_check and the log steps, so the port check, the word read and
    // the final branch all follow the state the click began with.
    const bool disconnecting = w.polling.connection_status;
    // A port that is no longer valid must not keep monitoring, and its log, from being stopped.
    if (!disconnecting && !parse_port(w.txtPort.text())) {
        show_measurement_status(w, invalid_port);
        return;
    }
    // The words are read for the monitoring that starts; after DISCONNECT nothing would use them.
    // Another master may have changed them since they were last read: none read before serve.
    if (!disconnecting) {
        read_assignment_words_again(w);
        start_assignment_word_read(w);
    }
    w.polling.list_row = 1;
    w.polling.list_value_column = 2;
    // After DISCONNECT nothing still on its way is waited for, nor its watchdog left running.
    if (disconnecting) forget_outstanding_request(w);
    // Runs for both directions, after the word read has been armed on CONNECT.
    connection_check(w);
    w.setup.network_update_pending = false;
    w.ipaddress_check_for_3x.set_visible(false);
    w.polling.log_started = true;
    w.excel_address.set_visible(true);
    w.excel_label.set_visible(true);
    if (w.polling.host_changed) {
        // The log left open by an address edit belongs to the old meter.
        if (!w.log.log_workbook_needed) closing_timing(w);
        w.polling.host_changed = false;
    }
    // On CONNECT this name is what the new workbook is opened under.
    if (!w.log.log_name_edited) w.excel_address.set_text(log_file_name(w));
    if (disconnecting) {
        disconnect(w, *polling);
    } else {
        connect(w, *polling);
    }
}

void txtHost_Change(MainWindow& w) {
    forget_assignment_words(w);
    w.Combo1.set_enabled(true);
    w.Frame2.set_enabled(true);
    w.Frame1.set_enabled(true);
    w.enter_4x_value.set_text("");
    w.transaction.set_text("");
    w.ipaddress_check_for_3x.set_visible(false);
    // Whatever was awaited is not awaited from the new address.
    w.transport.data_recieve = false;
    // An empty address keeps the socket as it is, since there is no new host to connect to.
    const bool empty = w.txtHost.text().empty();
    if (!empty && w.transport.connection_established) close_meter_connection(w);
    const int tab = w.SSTab1.tab();
    // On tab 0 an empty address returns here, leaving SEND disabled and CONNECT's enabled state
    // untouched until an address is typed.
    if (tab == tab_read_write_4x && empty) {
        w.transaction.set_text(enter_ipaddress);
        w.SEND.set_enabled(false);
        return;
    }
    if (is_measurement_tab(tab)) stop_monitoring(w);
    w.SEND.set_enabled(true);
    w.cmdConnect.set_enabled(true);
}

void txtPort_Change(MainWindow& w) {
    forget_assignment_words(w);
    // An empty port box keeps the socket; a non-empty edit closes it so the next request uses the
    // new port.
    if (!w.txtPort.text().empty() && w.transport.connection_established) close_meter_connection(w);
}

void txtHost_KeyPress(MainWindow& w, int& key_ascii) {
    // Dots are accepted anywhere and any number of times; the shape of the address is checked by
    // ipaddress_value_check at CONNECT.
    if (is_digit_key(key_ascii) || key_ascii == dot || key_ascii == backspace) return;
    refuse_key(w, key_ascii);
}

void txtPort_KeyPress(MainWindow& w, int& key_ascii) {
    if (is_digit_key(key_ascii) || key_ascii == backspace) return;
    refuse_key(w, key_ascii);
}

// Uses one reading of now for both captions, so the date and time shown agree at midnight.
void Timer7_Timer(MainWindow& w) {
    const LocalDateTime now = w.clock.now();
    w.lbldate.set_caption(w.clock.date_text(now));
    w.lbltime.set_caption(w.clock.time_text(now));
}

}  // namespace tarvik
