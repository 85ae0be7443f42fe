/*
 * Writes the fixed blocks of the log worksheet: the connection start and end timing, the query
 * rows and the column headings. Each row begins with next_log_row, so a block starts below the
 * last row written and may move on to a new worksheet. The cells are then filled on that log_row.
 */
#include "log/log_blocks.h"

#include "log/log_cells.h"
#include "window/main_window.h"

namespace tarvik {

namespace {

// A block's date and time come from one reading of the clock, so they never straddle midnight.
void write_timing_rows(MainWindow& w, const char* title, const char* date_label,
                       const char* time_label) {
    const LocalDateTime now = w.clock.now();
    next_log_row(w);
    log_text(w, 'A', title, bold);
    next_log_row(w);
    log_text(w, 'A', date_label, bold);
    log_date(w, 'B', now, bold);
    next_log_row(w);
    log_text(w, 'A', time_label, bold);
    log_time(w, 'B', now, bold);
}

// Writing both cells empty takes up one row, so the next block starts below a visible gap.
void write_blank_row(MainWindow& w) {
    next_log_row(w);
    log_text(w, 'A', "");
    log_text(w, 'B', "");
}

}  // namespace

void write_connection_start_block(MainWindow& w) {
    write_timing_rows(w, "Connection Established Timing", "Start Date:", "Start Time:");
}

// Together with the blank rows around it the block fills five rows.
void write_connection_end_block(MainWindow& w) {
    write_blank_row(w);
    write_timing_rows(w, "Connection Termination Timing", "Stop Date:", "Stop Time:");
    write_blank_row(w);
}

// The same query_number labels both the query and its response. Callers such as log_exception
// advance it only after these rows are written.
void write_query_rows(MainWindow& w) {
    next_log_row(w);
    log_text(w, 'D', "Ip address:", bold_12);
    log_text(w, 'E', w.txtHost.text(), bold_12);
    next_log_row(w);
    log_text(w, 'A', "Query", bold_12);
    log_number(w, 'B', w.log.query_number, bold_12);
    log_text(w, 'D', "Port Number:", bold_12);
    log_text(w, 'E', w.txtPort.text(), bold_12);
    next_log_row(w);
    log_text(w, 'A', "response ", bold_12);
    log_number(w, 'B', w.log.query_number, bold_12);
    write_blank_row(w);
}

// The Date and Time headings sit over columns C and D, where log_date_and_time writes.
void write_column_headings(MainWindow& w) {
    next_log_row(w);
    log_text(w, 'A', "Parameter ", bold);
    log_text(w, 'B', "Value", bold);
    log_text(w, 'C', "Date", bold);
    log_text(w, 'D', "Time", bold);
}

}  // namespace tarvik
