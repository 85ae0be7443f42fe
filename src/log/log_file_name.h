#pragma once

#include <string>

namespace tarvik {

struct MainWindow;

// A new log file name: the log folder, "MM.DD.YYYY", "_", "HH.MM.SS" and ".xls", from one
// reading of the clock.
std::string log_file_name(const MainWindow& w);

}  // namespace tarvik
