#pragma once

#include <span>
#include <string_view>

namespace tarvik {

struct MainWindow;
struct LogTable;

enum class RowDate { on_first_label, never };

// One row per label: the label and `text`, and, when asked for, the date and time on the row of
// the table's first label. Rows that end a scan complete a requested hourly rotation as a value
// row would: a meter that stays down, or a last block it always refuses, must not keep one
// workbook growing.
void write_labelled_rows(MainWindow& w, const LogTable& table,
                         std::span<const std::string_view> labels, std::string_view text,
                         RowDate date);

// One row per parameter of the request that brought no values (two registers of `length` each),
// from the current cell down its column group, as write_labelled_rows writes them. Counts
// `length` down to 0 and moves `list_row` on, staying on the table's last row.
void write_request_rows(MainWindow& w, const LogTable& table, std::string_view text, RowDate date);

}  // namespace tarvik
