/*
 * Switches between normal block polling and mapped polling. It also stops Timer4 when the status
 * box changes and no measurement request is outstanding.
 */
#include "connection/polling_mode.h"

#include "connection/address_check.h"
#include "connection/main_window.h"
#include "connection/meter_connection.h"
#include "connection/status_texts.h"

namespace tarvik {

void normal_data_Click(MainWindow& w) {
    w.normal_data_mode = true;
    w.mapped_data_mode = false;
    w.poll_block_index = 1;
    w.Timer1.set_enabled(true);
}

void mapped_data_Click(MainWindow& w) {
    // The check runs before the empty test, so ipaddress_check is refreshed even when the box is
    // empty.
    w.ipaddress_check = ipaddress_value_check(w) ? valid_ipaddress_check : 0;
    if (w.txtHost.text().empty()) return;
    if (w.ipaddress_check != valid_ipaddress_check) {
        w.dialogs.warning(read_only_3x_caption, invalid_ipaddress_box);
        return;
    }
    w.mapped_data_mode = true;
    w.normal_data_mode = false;
    connection_check(w);
}

void transaction_Change(MainWindow& w) {
    if (!measurement_request_outstanding(w)) w.Timer4.set_enabled(false);
}

}  // namespace tarvik
