#include "log/request_rows.h"

#include "connection/main_window.h"
#include "log/log_cells.h"
#include "log/log_rotation.h"
#include "log/log_tables.h"

namespace tarvik {

void write_request_rows(MainWindow& w, const LogTable& table, std::string_view text, RowDate date) {
    bool ends_scan = false;
    while (w.length != 0) {
        const std::string_view label = current_label(w, table);
        next_log_row(w);
        log_text(w, 'A', label);
        log_text(w, 'B', text);
        // An odd count would never reach 0 by twos.
        w.length = w.length >= 2 ? static_cast<std::uint8_t>(w.length - 2) : std::uint8_t{0};
        if (date == RowDate::on_first_label && label == table.first_label) log_date_and_time(w);
        ends_scan = ends_scan || label == table.last_label;
        if (w.list_row < table.row_count()) ++w.list_row;
    }
    if (ends_scan && w.rotation_requested) scan_end_rotation(w);
}

}  // namespace tarvik
