/*
 * Handles the host and port boxes. The key filters pass only digits and backspace, plus a dot for
 * the host; any other key is zeroed through its reference, and the transaction line shows why. A
 * change to either box closes an established connection when the box is not left empty. A host
 * change also clears the pending receive, re-enables the controls and, on a measurement tab, stops
 * monitoring. A host emptied on tab 4x leaves SEND disabled.
 */
#include "connection/address_boxes.h"

#include "connection/main_window.h"
#include "connection/measurement_tabs.h"
#include "connection/meter_connection.h"
#include "connection/status_texts.h"

namespace tarvik {

namespace {

constexpr int backspace = 8;
constexpr int dot = '.';

bool is_digit_key(int key_ascii) {
    return key_ascii >= '0' && key_ascii <= '9';
}

void refuse_key(MainWindow& w, int& key_ascii) {
    key_ascii = 0;
    w.transaction.set_text(numeric_only);
}

// Puts polling back at query 1 and block 1 and stops Timer1, so a new Connect starts from the
// first request.
void stop_monitoring(MainWindow& w) {
    w.query_number = 1;
    w.log_connection_active = false;
    w.host_changed = true;
    w.Timer1.set_enabled(false);
    w.poll_block_index = 1;
    clear_polling_flags(w);
    w.connection_status = false;
    w.monitoring_active = false;
    w.cmdConnect.set_caption(connect_caption);
    close_meter_connection(w);
}

}  // namespace

void txtHost_Change(MainWindow& w) {
    w.Combo1.set_enabled(true);
    w.Frame2.set_enabled(true);
    w.Frame1.set_enabled(true);
    w.enter_4x_value.set_text("");
    w.transaction.set_text("");
    w.ipaddress_check_for_3x.set_visible(false);
    // Whatever was awaited is not awaited from the new address.
    w.data_recieve = false;
    const bool empty = w.txtHost.text().empty();
    // Emptying the box keeps the connection open; only a new, non-empty address closes it.
    if (!empty && w.connection_established) close_meter_connection(w);
    const int tab = w.SSTab1.tab();
    // An empty host on the 4x tab returns before SEND and Connect are re-enabled.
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
    if (!w.txtPort.text().empty() && w.connection_established) close_meter_connection(w);
}

void txtHost_KeyPress(MainWindow& w, int& key_ascii) {
    if (is_digit_key(key_ascii) || key_ascii == dot || key_ascii == backspace) return;
    refuse_key(w, key_ascii);
}

void txtPort_KeyPress(MainWindow& w, int& key_ascii) {
    if (is_digit_key(key_ascii) || key_ascii == backspace) return;
    refuse_key(w, key_ascii);
}

}  // namespace tarvik
