#include "connection/reply_steps.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "assignable/assignment_words.h"
#include "assignable/mapped_value_relay.h"
#include "connection/assignment_word_read.h"
#include "connection/exception_reply.h"
#include "connection/held_up_block.h"
#include "connection/measurement_status.h"
#include "log/exception_rows.h"
#include "log/scan_rows.h"
#include "modbus/float_codec.h"
#include "modbus/reply_matching.h"
#include "tables/measurement_tabs.h"
#include "window/main_window.h"
#include "window/status_texts.h"

namespace tarvik {

namespace {

constexpr std::uint8_t max_mapped_values = 20;

// The block's index moves on only while it still names the block this reply answers.
void poll_step(MainWindow& w, const OutstandingRequest& request) {
    w.polling.list_row = static_cast<std::uint8_t>(request.first_row);
    w.polling.list_value_column = static_cast<std::uint8_t>(request.value_column);
    const bool* flag = polling_flag(w, request.tab);
    if (w.polling.poll_block_index == request.block && flag != nullptr && *flag &&
        monitoring_engaged(w) && w.polling.normal_data_mode && w.Timer1.enabled()) {
        ++w.polling.poll_block_index;
    }
}

// Each value goes into its cell of the block's table and, with the label beside it, to the log.
void write_block_values(MainWindow& w, const OutstandingRequest& request,
                        const std::vector<double>& values) {
    ReportList* list = measurement_list(w, request.tab);
    const bool* flag = polling_flag(w, request.tab);
    // Polling of the block's tab has stopped since it was asked for: its values are not shown.
    const bool shown = list != nullptr && flag != nullptr && *flag && w.polling.normal_data_mode &&
                       w.SSTab1.tab() == request.tab;
    if (!shown) return;
    const int rows = table_row_count(request.tab);
    for (const double value : values) {
        const int row = w.polling.list_row;
        const int column = w.polling.list_value_column;
        const std::string text = modbus::value_text(value);
        list->set_cell(row, column, text);
        if (!w.log.log_closed) log_measurement(w, list->cell(row, column - 1), text);
        if (w.polling.list_row < rows) ++w.polling.list_row;
    }
}

void store_assignment_words(MainWindow& w, std::span<const std::uint8_t> data) {
    keep_assignment_words(w, data);
    end_assignment_word_read(w, true);
}

void collect_mapped_values(MainWindow& w, const std::vector<double>& values) {
    for (const double value : values) {
        w.polling.mapped_values[w.polling.mapped_value_count] = value;
        if (w.polling.mapped_value_count < max_mapped_values) ++w.polling.mapped_value_count;
    }
    if (w.polling.mapped_value_count == max_mapped_values) relay_mapped_values(w);
}

void take_data(MainWindow& w, const OutstandingRequest& request,
               std::span<const std::uint8_t> data) {
    switch (request.kind) {
        case RequestKind::poll_block:
            write_block_values(w, request,
                               modbus::decode_register_values(data, w.transport.length));
            break;
        case RequestKind::assignment_words:
            store_assignment_words(w, data);
            break;
        case RequestKind::mapped_values:
            collect_mapped_values(w, modbus::decode_register_values(data, w.transport.length));
            break;
        default:
            break;
    }
    w.transport.length = 0;
    w.mapping.uar_read_pending = false;
}

void measurement_status(MainWindow& w, std::optional<std::uint8_t> exception_code) {
    if (!any_polling_flag(w)) return;
    if (exception_code) {
        show_exception_reply(w, *exception_code);
    } else {
        w.ipaddress_check_for_3x.set_visible(false);
        w.ipaddress_check_for_3x.set_text("");
    }
    clear_polling_flags(w);
}

// The meter refused the word read or the mapped read of a measurement tab: the status line says
// so, and the log as it logs their other failures: the word read of normal polling as a refusal
// of the block it held up, a read of tab 7's mapped cycle under the parameters the words name.
void refused_monitoring_read(MainWindow& w, RequestKind kind, std::uint8_t exception_code) {
    if (kind == RequestKind::assignment_words) end_assignment_word_read(w, false);
    if (!is_measurement_tab(w.SSTab1.tab())) return;
    if (kind == RequestKind::assignment_words && fail_held_up_block(w)) {
        if (!w.log.log_closed) log_exception(w, exception_code);
    } else {
        log_mapped_read_failure(w, logged_exception_text(exception_code));
    }
    show_measurement_status(w, std::string(modbus::exception_text(exception_code)));
    clear_polling_flags(w);
}

}  // namespace

void take_reply(MainWindow& w, const OutstandingRequest& request,
                std::span<const std::uint8_t> frame, bool exception) {
    // Never more values than the reply holds.
    w.transport.length = std::min(w.transport.length, request.registers);
    if (request.kind == RequestKind::poll_block) poll_step(w, request);
    std::optional<std::uint8_t> exception_code;
    if (exception) {
        exception_code = modbus::exception_code(frame);
    } else {
        take_data(w, request, modbus::register_data(frame));
    }
    if (request.kind != RequestKind::poll_block && exception_code) {
        refused_monitoring_read(w, request.kind, *exception_code);
    } else {
        measurement_status(w, exception_code);
    }
    if (exception_code && w.SSTab1.tab() == tab_user_assignable_mapping) {
        show_exception_reply(w, *exception_code);
    }
}

}  // namespace tarvik
