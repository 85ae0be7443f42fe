/*
 * Recovers when a request could not be written to the socket. On tabs 0 and 3 it warns, drops the
 * connection and re-enters the page. Elsewhere it marks the send and poll as failed, stops Timer3,
 * logs and skips the block, and reconnects.
 */
#include "connection/send_failure.h"

#include "connection/main_window.h"
#include "connection/measurement_status.h"
#include "connection/measurement_tabs.h"
#include "connection/meter_connection.h"
#include "connection/status_texts.h"
#include "connection/tab_switching.h"
#include "log/scan_rows.h"

namespace tarvik {

namespace {

void recover_on_setup_page(MainWindow& w) {
    w.enter_4x_value.set_text("");
    w.Timer4.set_enabled(false);
    w.dialogs.warning(read_write_4x_caption, device_disconnected);
    close_meter_connection(w);
    w.enter_4x_value.set_text("");
    // SSTab1_Click reads the tab showing rather than its argument, so this re-enters whichever of
    // the two pages is open.
    SSTab1_Click(w, 0);
}

}  // namespace

void recover_from_send_failure(MainWindow& w, RequestKind kind) {
    const int tab = w.SSTab1.tab();
    const bool setup_page = tab == tab_read_write_4x || tab == tab_user_assignable_mapping;
    if (setup_page && kind != RequestKind::mapped_values) {
        recover_on_setup_page(w);
        return;
    }
    const bool measurement = is_measurement_tab(tab);
    if (measurement) show_measurement_status(w, device_disconnected_status);
    // Stays set until a later send succeeds in send_query.
    w.send_failed = true;
    w.Timer3.set_enabled(false);
    w.poll_failed = true;
    // The assignment words fill no table cell: there is no block to log as failed or to skip.
    if (kind != RequestKind::assignment_words) {
        if (measurement && !w.log_closed) log_measurement(w);
        ++w.poll_block_index;
    }
    w.data_recieve = false;
    reconnect_after_failure(w);
}

}  // namespace tarvik
