/*
 * Ends a request that has failed and routes the failure by the selected tab.
 * fail_outstanding_request first copies and clears transport.outstanding and stops Timer4, so that
 * nothing still waits for it. Measurement tabs log the failure, skip the block and reconnect. The
 * search page shows the failure in its own status line. Other pages show a warning and go back to
 * tab 0 on a closed socket.
 */
#include "connection/failed_request.h"

#include "connection/main_window.h"
#include "connection/measurement_status.h"
#include "connection/measurement_tabs.h"
#include "connection/meter_connection.h"
#include "connection/status_texts.h"
#include "connection/tab_switching.h"
#include "log/scan_rows.h"

namespace tarvik {

namespace {

void fail_measurement_request(MainWindow& w, const OutstandingRequest& request,
                              RequestFailure failure) {
    // A timeout reads as a disconnected device; any other failure reads as an invalid reply.
    show_measurement_status(
        w, failure == RequestFailure::timeout ? device_disconnected_status : invalid_reply_status);
    if (request.kind == RequestKind::assignment_words) {
        // No table cell was asked for. While monitoring runs the words are asked for again.
        w.uar_read_pending = false;
        // Timer5 is rearmed only while the button reads DISCONNECT, that is, while monitoring
        // runs.
        if (w.cmdConnect.caption() == disconnect_caption) w.Timer5.set_enabled(true);
    } else {
        w.poll_failed = true;
        if (request.kind == RequestKind::poll_block) {
            // Puts back the failed block's first cell, so the failure rows land where its reply
            // would have gone.
            w.list_row = static_cast<std::uint8_t>(request.first_row);
            w.list_value_column = static_cast<std::uint8_t>(request.value_column);
        }
        // The register count comes from the request itself, not from the current length, which a
        // later step may have changed.
        w.length = request.registers;
        if (!w.log_closed) log_measurement(w);
        // A poll block is skipped only while the index still names it.
        if (request.kind != RequestKind::poll_block || w.poll_block_index == request.block) {
            ++w.poll_block_index;
        }
    }
    // Clears data_recieve so the next tick may send again.
    w.data_recieve = false;
    reconnect_after_failure(w);
}

void fail_search_page_request(MainWindow& w, RequestFailure failure) {
    w.network_update_pending = false;
    w.error_in_scan.set_visible(true);
    w.error_in_scan.set_text(failure == RequestFailure::timeout ? device_disconnected
                                                                : invalid_reply);
    // The list is enabled again so the user can choose another device.
    w.ListView2.set_enabled(true);
    w.password_check_network = false;
}

void fail_setup_page_request(MainWindow& w, RequestFailure failure) {
    w.dialogs.warning(read_write_4x_caption,
                      failure == RequestFailure::timeout ? device_disconnected : invalid_reply);
    w.enter_4x_value.set_text("");
    // The socket is closed before SSTab1_Click re-enters tab 0, so the page starts on a fresh
    // connection.
    close_meter_connection(w);
    SSTab1_Click(w, 0);
}

}  // namespace

void fail_outstanding_request(MainWindow& w, RequestFailure failure) {
    // Copied before clearing, because the measurement helper still reads its kind, rows, column,
    // register count and block.
    const OutstandingRequest request = w.transport.outstanding;
    w.transport.outstanding = {};
    w.Timer4.set_enabled(false);
    const int tab = w.SSTab1.tab();
    if (is_measurement_tab(tab)) {
        fail_measurement_request(w, request, failure);
    } else if (tab == tab_search_devices) {
        fail_search_page_request(w, failure);
    } else {
        fail_setup_page_request(w, failure);
    }
}

}  // namespace tarvik
