#include "connection/request_failures.h"

#include "assignable/mapped_value_relay.h"
#include "assignable/mapping_requests.h"
#include "connection/assignment_word_read.h"
#include "connection/held_up_block.h"
#include "connection/measurement_status.h"
#include "connection/tab_switching.h"
#include "log/scan_rows.h"
#include "setup/setup_requests.h"
#include "tables/measurement_tabs.h"
#include "transport/meter_connection.h"
#include "window/main_window.h"
#include "window/status_texts.h"

namespace tarvik {

namespace {

// A block's rows go under the labels of its own cells. The assignment-word read of normal
// polling fails as the block it held up, which is then skipped; a read of tab 7's mapped cycle
// logs its scan under the parameters the assignment words name.
void log_failed_read(MainWindow& w, RequestKind kind, RequestFailure failure) {
    const bool fails_a_block = kind == RequestKind::poll_block ||
                               (kind == RequestKind::assignment_words && fail_held_up_block(w));
    if (!fails_a_block) {
        log_mapped_read_failure(w, failure_row_text(failure));
    } else if (!w.log.log_closed) {
        log_failed_request(w, failure);
    }
}

void fail_measurement_request(MainWindow& w, const OutstandingRequest& request,
                              RequestFailure failure) {
    if (request.kind == RequestKind::poll_block) {
        w.polling.list_row = static_cast<std::uint8_t>(request.first_row);
        w.polling.list_value_column = static_cast<std::uint8_t>(request.value_column);
        w.transport.length = request.registers;
    }
    log_failed_read(w, request.kind, failure);
    // Shown after the rows, whose rotation of the log hides the status line.
    show_measurement_status(w, failure == RequestFailure::invalid_reply
                                   ? invalid_reply_status
                                   : device_disconnected_status);
    if (request.kind == RequestKind::assignment_words) {
        end_assignment_word_read(w, false);
    } else if (request.kind != RequestKind::poll_block ||
               w.polling.poll_block_index == request.block) {
        // A poll block is skipped only while the index still names it.
        ++w.polling.poll_block_index;
    }
    w.transport.data_recieve = false;
    reconnect_after_failure(w);
}

void recover_on_setup_page(MainWindow& w) {
    w.enter_4x_value.set_text("");
    w.Timer4.set_enabled(false);
    w.dialogs.warning(read_write_4x_caption, device_disconnected);
    drop_connection_of_failed_press(w);
    w.enter_4x_value.set_text("");
    SSTab1_Click(w, 0);
}

}  // namespace

void fail_outstanding_request(MainWindow& w, RequestFailure failure) {
    const OutstandingRequest request = w.transport.outstanding;
    w.transport.outstanding = {};
    w.Timer4.set_enabled(false);
    if (is_setup_page_request(request.kind)) {
        fail_setup_page_request(w, request, failure);
    } else if (is_mapping_page_request(request.kind)) {
        fail_mapping_page_request(w, request, failure);
    } else {
        fail_measurement_request(w, request, failure);
    }
}

void recover_from_send_failure(MainWindow& w, RequestKind kind) {
    const int tab = w.SSTab1.tab();
    const bool setup_page = tab == tab_read_write_4x || tab == tab_user_assignable_mapping;
    if (setup_page && kind != RequestKind::mapped_values) {
        recover_on_setup_page(w);
        return;
    }
    const bool measurement = is_measurement_tab(tab);
    w.transport.send_failed = true;
    w.Timer3.set_enabled(false);
    if (measurement) {
        log_failed_read(w, kind, RequestFailure::disconnected);
        show_measurement_status(w, device_disconnected_status);
    }
    // The assignment-word read has skipped the block it held up, if any, as it logged it.
    if (kind == RequestKind::assignment_words) {
        end_assignment_word_read(w, false);
    } else {
        ++w.polling.poll_block_index;
    }
    w.transport.data_recieve = false;
    reconnect_after_failure(w);
}

void Timer4_Timer(MainWindow& w) {
    if (w.transport.outstanding.kind == RequestKind::none) {
        w.Timer4.set_enabled(false);
        return;
    }
    fail_outstanding_request(w, RequestFailure::timeout);
}

void transaction_Change(MainWindow& w) {
    if (w.transport.outstanding.kind == RequestKind::none) w.Timer4.set_enabled(false);
}

}  // namespace tarvik
