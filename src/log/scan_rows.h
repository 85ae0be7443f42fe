#pragma once

#include <string_view>

namespace tarvik {

struct MainWindow;

// Logs a value just written into the selected measurement tab's table beside `label`, as the
// cell shows it; a scan header goes before the table's first parameter.
void log_measurement(MainWindow& w, std::string_view label, std::string_view value);

// The request outstanding failed: one failure row for each of its parameters, from the current
// cell (list_row, list_value_column) on, counting `length` down.
void log_failed_request(MainWindow& w);

}  // namespace tarvik
