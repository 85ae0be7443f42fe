/*
 * Writes label-and-text rows for parameters that brought no values. A scan that reaches its last
 * label completes a due hourly rotation.
 */
#include "log/request_rows.h"

#include <vector>

#include "log/log_cells.h"
#include "log/log_rotation.h"
#include "log/log_tables.h"
#include "window/main_window.h"

namespace tarvik {

void write_labelled_rows(MainWindow& w, const LogTable& table,
                         std::span<const std::string_view> labels, std::string_view text,
                         RowDate date) {
    bool ends_scan = false;
    for (const std::string_view label : labels) {
        next_log_row(w);
        log_text(w, 'A', label);
        log_text(w, 'B', text);
        // The date is written only once per scan, on the first label's row.
        if (date == RowDate::on_first_label && label == table.first_label) log_date_and_time(w);
        ends_scan = ends_scan || label == table.last_label;
    }
    // The rotation waits until every label is written, so all of a request's rows stay in one
    // workbook.
    if (ends_scan && hourly_rotation_due(w)) scan_end_rotation(w);
}

void write_request_rows(MainWindow& w, const LogTable& table, std::string_view text, RowDate date) {
    std::vector<std::string_view> labels;
    // Example: a length of 6 collects three labels, read at list_row, then list_row+1, then
    // list_row+2.
    while (w.transport.length != 0) {
        labels.push_back(current_label(w, table));
        // An odd count would never reach 0 by twos.
        w.transport.length = w.transport.length >= 2
                                 ? static_cast<std::uint8_t>(w.transport.length - 2)
                                 : std::uint8_t{0};
        // On the last row, later labels repeat the last label.
        if (w.polling.list_row < table.row_count()) ++w.polling.list_row;
    }
    write_labelled_rows(w, table, labels, text, date);
}

}  // namespace tarvik
