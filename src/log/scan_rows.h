#pragma once

#include <span>
#include <string_view>

#include "window/transport_state.h"

namespace tarvik {

struct MainWindow;

// What the failure rows of a request say: why it brought no values.
std::string_view failure_row_text(RequestFailure failure);

// Logs a value just written into the selected measurement tab's table beside `label`, as the
// cell shows it; a scan header goes before the table's first parameter.
void log_measurement(MainWindow& w, std::string_view label, std::string_view value);

// The request outstanding brought no values: one failure row for each of its parameters, from
// the current cell (list_row, list_value_column) on, counting `length` down.
void log_failed_request(MainWindow& w, RequestFailure failure);

// A scan of the selected tab's table that brought no values for the parameters it asked for:
// its header, then one row saying `text` for each of `labels`, in the order given.
void log_failed_scan(MainWindow& w, std::span<const std::string_view> labels,
                     std::string_view text);

}  // namespace tarvik
