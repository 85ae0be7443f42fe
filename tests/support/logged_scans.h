#pragma once

#include <string>
#include <vector>

#include "support/xls_read_back.h"

namespace tarvik {
struct MainWindow;
}

namespace tarvik::testing {

// Presses DISCONNECT, which closes and saves the log, and reads the saved log back with xlrd;
// a file xlrd warns about fails the test.
XlsBook disconnect_and_read_log(MainWindow& w);

// How many rows of the log's first sheet read `text` in column A: the end block's title
// "Connection Termination Timing" once for each time the log was ended.
int rows_titled(const XlsBook& book, const std::string& text);

// How many rows of the log, on every sheet, read `value` beside `label`.
int rows_reading(const XlsBook& book, const std::string& label, const std::string& value);

// For each scan of the log's first sheet whose rows read `text`, its labels in order.
std::vector<std::vector<std::string>> scans_reading(const XlsBook& book, const std::string& text);

}  // namespace tarvik::testing
