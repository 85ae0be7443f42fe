#include "connection/poll_tick.h"

#include <algorithm>
#include <span>

#include "connection/auto_polling.h"
#include "connection/main_window.h"
#include "connection/meter_connection.h"
#include "connection/modbus_frames.h"
#include "connection/reply_watchdog.h"
#include "connection/send_failure.h"

namespace tarvik {

namespace {

constexpr int normal_tick_ms = 150;
constexpr int mapped_tick_ms = 500;

void poll_next_block(MainWindow& w) {
    w.Timer1.set_interval(normal_tick_ms);
    if (!w.connection_status || !w.monitoring_active) return;
    connection_check(w);
    if (w.data_recieve) return;
    w.data_recieve = true;
    auto_polling(w);
    // The idle tick at the end of a scan, and a failed send, leave nothing to wait for.
    w.data_recieve = w.transport.outstanding.kind != RequestKind::none;
    if (w.data_recieve) arm_poll_watchdog(w);
}

void read_mapped_values(MainWindow& w) {
    connection_check(w);
    w.Timer1.set_interval(mapped_tick_ms);
    if (w.data_recieve) return;
    w.data_recieve = true;
    w.uar_read_pending = false;
    std::copy(mapped_read_request.begin(), mapped_read_request.end(), w.mapped_query_frame.begin());
    w.length = mapped_value_register_count;
    arm_poll_watchdog(w);
    if (!w.sockMain.send(std::span(w.mapped_query_frame.data(), read_request_size))) {
        recover_from_send_failure(w, RequestKind::mapped_values);
        return;
    }
    w.transport.outstanding = {.kind = RequestKind::mapped_values,
                               .function = read_input_registers,
                               .registers = mapped_value_register_count};
}

}  // namespace

void Timer1_Timer(MainWindow& w) {
    if (w.normal_data_mode) {
        poll_next_block(w);
    } else {
        read_mapped_values(w);
    }
}

}  // namespace tarvik
