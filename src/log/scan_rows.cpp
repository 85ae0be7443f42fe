#include "log/scan_rows.h"

#include "connection/main_window.h"
#include "log/log_blocks.h"
#include "log/log_cells.h"
#include "log/log_rotation.h"
#include "log/log_tables.h"
#include "log/request_rows.h"

namespace tarvik {

namespace {

void write_scan_header(MainWindow& w) {
    write_query_rows(w);
    write_column_headings(w);
    ++w.query_number;
}

void write_parameter_row(MainWindow& w, const LogTable& table, std::string_view label) {
    w.ipaddress_check_for_3x.set_visible(false);
    next_log_row(w);
    log_text(w, 'A', label);
    log_text(w, 'B', current_value_text(w, table));
    if (label == table.first_label) log_date_and_time(w);
}

void write_failure_rows(MainWindow& w, const LogTable& table) {
    const char* text = w.send_failed ? "DEVICE DISCONNECTED" : "TIMEOUT ENCOUNTERED";
    write_request_rows(w, table, text, RowDate::on_first_label);
}

void write_last_row_and_rotate(MainWindow& w, const LogTable& table, std::string_view label) {
    next_log_row(w);
    log_text(w, 'A', label);
    log_text(w, 'B', current_value_text(w, table));
    scan_end_rotation(w);
}

}  // namespace

void log_measurement(MainWindow& w) {
    const auto table = selected_log_table(w);
    if (!table || w.log_worksheet == nullptr) return;
    const std::string_view label = current_label(w, *table);
    const bool starts_scan = label == table->first_label;
    if (starts_scan && w.log_row > sheet_rollover_row) change_log_worksheet(w);
    if (starts_scan) write_scan_header(w);
    if (w.poll_failed) {
        write_failure_rows(w, *table);
    } else if (label == table->last_label && w.rotation_requested) {
        write_last_row_and_rotate(w, *table, label);
    } else {
        write_parameter_row(w, *table, label);
    }
    midnight_test(w);
}

}  // namespace tarvik
