#include "connection/poll_tick.h"

#include "assignable/assignment_words.h"
#include "connection/address_check.h"
#include "connection/assignment_word_read.h"
#include "connection/auto_polling.h"
#include "connection/request_failures.h"
#include "modbus/request_frames.h"
#include "setup/network_update.h"
#include "transport/meter_connection.h"
#include "transport/send_query.h"
#include "window/main_window.h"
#include "window/status_texts.h"

namespace tarvik {

namespace {

constexpr int normal_tick_ms = 150;
constexpr int mapped_tick_ms = 500;

void poll_next_block(MainWindow& w) {
    w.Timer1.set_interval(normal_tick_ms);
    if (!w.polling.connection_status || !w.polling.monitoring_active) return;
    // The tick that ends a scan sends nothing, so it connects nothing either: a connect of its own
    // that the meter refused would fail no request, and the log would never hear of it.
    if (!scan_ends_next(w) && !paced_connection_check(w)) return;
    if (w.transport.data_recieve) return;
    w.transport.data_recieve = true;
    auto_polling(w);
    // The idle tick at the end of a scan, and a failed send, leave nothing to wait for.
    w.transport.data_recieve = w.transport.outstanding.kind != RequestKind::none;
    if (w.transport.data_recieve) arm_poll_watchdog(w);
}

void read_mapped_values(MainWindow& w) {
    w.Timer1.set_interval(mapped_tick_ms);
    if (w.transport.data_recieve) return;
    // Values are placed only by words read for this cycle: those are read first, by a tick that
    // connects for them itself.
    if (!assignment_words_current(w)) {
        if (!w.Timer5.enabled()) start_assignment_word_read(w);
        return;
    }
    if (!paced_connection_check(w)) return;
    spend_assignment_words(w);
    w.transport.data_recieve = true;
    w.mapping.uar_read_pending = false;
    // Only this read's own values are relayed, each under the parameter it was read for.
    w.polling.mapped_value_count = 0;
    w.transport.length = modbus::mapped_value_register_count;
    arm_poll_watchdog(w);
    const modbus::ReadRequest request =
        modbus::read_request(modbus::read_input_registers, modbus::uar_first_register,
                             modbus::mapped_value_register_count);
    if (!send_awaited_request(w, request,
                              {.kind = RequestKind::mapped_values,
                               .function = modbus::read_input_registers,
                               .registers = modbus::mapped_value_register_count})) {
        recover_from_send_failure(w, RequestKind::mapped_values);
    }
}

}  // namespace

void Timer1_Timer(MainWindow& w) {
    // UPDATE on tab 2 has the tick read the meter's Password register, and nothing else.
    if (w.setup.network_update_pending) {
        w.Timer1.set_enabled(false);
        start_password_check(w);
        return;
    }
    if (w.polling.normal_data_mode) {
        poll_next_block(w);
    } else {
        read_mapped_values(w);
    }
}

void Timer5_Timer(MainWindow& w) {
    if (w.transport.data_recieve) {
        w.Timer5.set_enabled(false);
        return;
    }
    // Not into a connection known to be closed: it connects first, as the poll tick does, and
    // waits out the reconnect hold-off.
    if (!w.setup.device_search_mode && !paced_connection_check(w)) return;
    w.transport.data_recieve = true;
    w.mapping.uar_read_pending = true;
    if (!send_query(w, 0, 0)) recover_from_send_failure(w, RequestKind::assignment_words);
    w.polling.mapped_data_mode = true;
    w.polling.list_value_column = 2;
    // A lost reply must not hold up polling for good.
    if (w.transport.outstanding.kind == RequestKind::assignment_words) arm_poll_watchdog(w);
}

void normal_data_Click(MainWindow& w) {
    w.polling.normal_data_mode = true;
    w.polling.mapped_data_mode = false;
    w.polling.poll_block_index = 1;
    w.Timer1.set_enabled(true);
}

void mapped_data_Click(MainWindow& w) {
    w.polling.ipaddress_check = ipaddress_value_check(w) ? valid_ipaddress_check : 0;
    if (w.txtHost.text().empty()) return;
    if (w.polling.ipaddress_check != valid_ipaddress_check) {
        w.dialogs.warning(read_only_3x_caption, invalid_ipaddress_box);
        return;
    }
    w.polling.mapped_data_mode = true;
    w.polling.normal_data_mode = false;
    connection_check(w);
}

}  // namespace tarvik
