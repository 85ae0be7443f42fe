/*
 * Writes scan rows into the log worksheet. Every entry point checks the day workbook first, then
 * begins a scan at the first label, then writes rows. A due hourly rotation is carried out on the
 * last label's row, or at the next scan start if the last label is never reached. Failed requests
 * and failed scans produce text rows through request_rows.
 */
#include "log/scan_rows.h"

#include "log/log_blocks.h"
#include "log/log_cells.h"
#include "log/log_rotation.h"
#include "log/log_tables.h"
#include "log/request_rows.h"
#include "platform/workbook/cell_address.h"
#include "window/main_window.h"

namespace tarvik {

namespace {

void write_scan_header(MainWindow& w) {
    write_query_rows(w);
    write_column_headings(w);
    // The query number counts scan headers written in this workbook; open_log_workbook resets it
    // to 1.
    ++w.log.query_number;
}

void write_parameter_row(MainWindow& w, const LogTable& table, std::string_view label,
                         std::string_view value) {
    w.ipaddress_check_for_3x.set_visible(false);
    next_log_row(w);
    log_text(w, 'A', label);
    log_text(w, 'B', value);
    // Only the first label's row carries the scan's date and time.
    if (label == table.first_label) log_date_and_time(w);
}

void write_last_row_and_rotate(MainWindow& w, std::string_view label, std::string_view value) {
    next_log_row(w);
    log_text(w, 'A', label);
    log_text(w, 'B', value);
    // The last row is written into the old workbook before the swap, so the scan is not split.
    scan_end_rotation(w);
}

// A scan starts on the next worksheet when its header and rows would not all fit on this one,
// so a scan is never divided; an hourly rotation still due (its scan never reached its last
// label) is carried out first.
void begin_scan(MainWindow& w, const LogTable& table) {
    // The rotation comes before the size check, so the check measures the new workbook's rows.
    if (hourly_rotation_due(w)) scan_end_rotation(w);
    // This counts header rows and one row per entry, whether or not every entry gets logged.
    if (w.log.log_row + scan_header_rows + table.entry_count > workbook::max_row_number) {
        change_log_worksheet(w);
    }
    write_scan_header(w);
}

void begin_scan_at_first_label(MainWindow& w, const LogTable& table, std::string_view label) {
    if (label == table.first_label) begin_scan(w, table);
}

}  // namespace

// Any failure other than these two reads as a disconnection.
std::string_view failure_row_text(RequestFailure failure) {
    if (failure == RequestFailure::timeout) return "TIMEOUT ENCOUNTERED";
    if (failure == RequestFailure::invalid_reply) return "INVALID REPLY FROM DEVICE";
    return "DEVICE DISCONNECTED";
}

void log_measurement(MainWindow& w, std::string_view label, std::string_view value) {
    const auto table = selected_log_table(w);
    if (!table || w.log.log_worksheet == nullptr) return;
    // This runs before the scan header, so a day change puts the header into the new workbook.
    start_day_workbook(w);
    begin_scan_at_first_label(w, *table, label);
    if (label == table->last_label && hourly_rotation_due(w)) {
        write_last_row_and_rotate(w, label, value);
    } else {
        write_parameter_row(w, *table, label, value);
    }
}

void log_failed_request(MainWindow& w, RequestFailure failure) {
    const auto table = selected_log_table(w);
    if (!table || w.log.log_worksheet == nullptr) return;
    start_day_workbook(w);
    // The failure rows start at the cursor's label, so a request that began the scan still gets a
    // header.
    begin_scan_at_first_label(w, *table, current_label(w, *table));
    write_request_rows(w, *table, failure_row_text(failure), RowDate::on_first_label);
}

void log_failed_scan(MainWindow& w, std::span<const std::string_view> labels,
                     std::string_view text) {
    const auto table = selected_log_table(w);
    if (!table || w.log.log_worksheet == nullptr) return;
    start_day_workbook(w);
    // Unlike the per-row entry points, this always writes a header, since the rows stand for a
    // whole scan.
    begin_scan(w, *table);
    write_labelled_rows(w, *table, labels, text, RowDate::on_first_label);
}

}  // namespace tarvik
