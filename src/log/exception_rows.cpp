#include "log/exception_rows.h"

#include <string_view>

#include "log/log_blocks.h"
#include "log/log_cells.h"
#include "log/log_rotation.h"
#include "log/log_tables.h"
#include "log/request_rows.h"
#include "modbus/reply_matching.h"
#include "window/main_window.h"

namespace tarvik {

namespace {

// The poll step has moved the block index on from the first block to 2.
constexpr int after_first_block = 2;

constexpr std::uint8_t slave_device_failure = 4;
constexpr std::uint8_t slave_device_busy = 5;

// A workbook whose first entry is an exception still begins with the connection start block.
void log_start_header(MainWindow& w) {
    write_connection_start_block(w);
    write_query_rows(w);
    ++w.log.query_number;
}

void start_header_on_fresh_workbook(MainWindow& w) {
    if (w.log.log_row == 1) log_start_header(w);
}

void write_exception_notice(MainWindow& w, std::string_view text) {
    write_query_rows(w);
    ++w.log.query_number;
    next_log_row(w);
    log_text(w, 'A', text);
    next_log_row(w);
    log_text(w, 'A', "");
    log_text(w, 'B', "");
}

}  // namespace

std::string logged_exception_text(std::uint8_t code) {
    std::string text(modbus::exception_text(code));
    if (text.ends_with(' ')) text.pop_back();
    return text;
}

void log_exception(MainWindow& w, std::uint8_t code) {
    if (w.log.log_closed || w.log.log_worksheet == nullptr) return;
    const auto table = selected_log_table(w);
    if (!table) return;
    start_day_workbook(w);
    const std::string text = logged_exception_text(code);

    if (code != slave_device_failure && code != slave_device_busy) {
        start_header_on_fresh_workbook(w);
        write_request_rows(w, *table, text, RowDate::on_first_label);
    } else if (w.polling.poll_block_index == after_first_block) {
        // The meter is failing or busy at the first block: ask for it again. Its scan may never
        // reach its last label, so an hourly rotation that is due happens here.
        w.polling.poll_block_index = 1;
        if (hourly_rotation_due(w)) scan_end_rotation(w);
        start_header_on_fresh_workbook(w);
        write_exception_notice(w, text);
    } else {
        write_request_rows(w, *table, text, RowDate::never);
    }
}

}  // namespace tarvik
