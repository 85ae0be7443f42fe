#include "connection/reply_steps.h"

#include <algorithm>
#include <array>

#include "connection/exception_reply.h"
#include "connection/main_window.h"
#include "connection/measurement_tabs.h"
#include "connection/status_texts.h"
#include "connection/value_codec.h"
#include "log/scan_rows.h"

namespace tarvik {

namespace {

// Register data start after byte 8 (the byte count).
constexpr std::size_t data_base = 8;
constexpr std::size_t first_data_byte = 9;
constexpr std::uint8_t max_mapped_values = 20;

bool monitoring(const MainWindow& w) {
    return w.cmdConnect.caption() == disconnect_caption;
}

double decode_next_value(MainWindow& w) {
    std::array<std::uint8_t, 4> bytes{};
    for (std::uint8_t& byte : bytes) byte = w.receive_buffer[data_base + addone(w)];
    w.decoded_value = IEEE32toDouble(bytes[0], bytes[1], bytes[2], bytes[3]);
    return w.decoded_value;
}

// The block's index moves on only while it still names the block this reply answers.
void poll_step(MainWindow& w, const OutstandingRequest& request) {
    w.list_row = static_cast<std::uint8_t>(request.first_row);
    w.list_value_column = static_cast<std::uint8_t>(request.value_column);
    const bool* flag = polling_flag(w, request.tab);
    if (w.poll_block_index == request.block && flag != nullptr && *flag && monitoring(w) &&
        w.normal_data_mode && w.Timer1.enabled()) {
        ++w.poll_block_index;
    }
}

void write_block_values(MainWindow& w, const OutstandingRequest& request) {
    ReportList* list = measurement_list(w, request.tab);
    const bool* flag = polling_flag(w, request.tab);
    // Polling of the block's tab has stopped since it was asked for: its values are not shown.
    const bool shown = list != nullptr && flag != nullptr && *flag && w.normal_data_mode &&
                       w.SSTab1.tab() == request.tab;
    const int rows = table_row_count(request.tab);
    while (w.length >= 2) {
        const double value = decode_next_value(w);
        if (shown) {
            list->set_cell(w.list_row, w.list_value_column, value_text(value));
            if (!w.log_closed) log_measurement(w);
            if (w.list_row < rows) ++w.list_row;
        }
        w.length -= 2;
    }
}

void store_assignment_words(MainWindow& w) {
    while (w.length >= 2) {
        for (int word = 0; word < 2; ++word) {
            const std::size_t at = first_data_byte + static_cast<std::size_t>(w.uar_byte_offset);
            w.uar_assignments[static_cast<std::size_t>(w.uar_word_index)] =
                static_cast<std::uint16_t>(w.receive_buffer[at] << 8 | w.receive_buffer[at + 1]);
            w.uar_byte_offset += 2;
            ++w.uar_word_index;
        }
        w.length -= 2;
    }
    if (monitoring(w)) w.Timer1.set_enabled(true);
    // The words are in: read once per start, not every 50 ms until a tick happens to find a
    // request outstanding (after DISCONNECT, for ever). The mapped cycle starts the next read.
    w.Timer5.set_enabled(false);
}

void collect_mapped_values(MainWindow& w) {
    while (w.length >= 2) {
        w.mapped_values[w.mapped_value_count] = decode_next_value(w);
        if (w.mapped_value_count < max_mapped_values) ++w.mapped_value_count;
        w.length -= 2;
    }
}

void decode_values(MainWindow& w) {
    while (w.length >= 2) {
        decode_next_value(w);
        w.length -= 2;
    }
}

void data_loop(MainWindow& w, const OutstandingRequest& request) {
    w.uar_word_index = 0;
    w.uar_byte_offset = 0;
    switch (request.kind) {
        case RequestKind::poll_block:
            write_block_values(w, request);
            break;
        case RequestKind::assignment_words:
            store_assignment_words(w);
            break;
        case RequestKind::mapped_values:
            collect_mapped_values(w);
            break;
        case RequestKind::holding_read:
            decode_values(w);
            break;
        case RequestKind::none:
            break;
    }
    w.uar_read_pending = false;
}

void measurement_status(MainWindow& w, bool exception) {
    if (!any_polling_flag(w)) return;
    if (exception) {
        w.ipaddress_check_for_3x.set_visible(true);
        show_exception_reply(w);
    } else {
        w.ipaddress_check_for_3x.set_visible(false);
        w.ipaddress_check_for_3x.set_text("");
    }
    clear_polling_flags(w);
}

}  // namespace

void take_reply(MainWindow& w, const OutstandingRequest& request,
                std::span<const std::uint8_t> frame, bool exception) {
    w.Timer4.set_enabled(false);
    w.poll_failed = false;
    w.transport.outstanding = {};
    w.data_recieve = false;
    std::copy(frame.begin(), frame.end(), w.receive_buffer.begin());
    // Never more values than the reply holds.
    w.length = std::min(w.length, request.registers);
    w.reply_byte_count = static_cast<std::uint8_t>(2 * w.length);
    w.reply_byte_cursor = 0;
    if (request.kind == RequestKind::poll_block) poll_step(w, request);
    if (!exception) data_loop(w, request);
    measurement_status(w, exception);
    if (exception && w.SSTab1.tab() == tab_user_assignable_mapping) show_exception_reply(w);
}

}  // namespace tarvik
