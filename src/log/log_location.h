#pragma once

#include <string>

namespace tarvik {

struct MainWindow;

// The log folder as the "Location:" box shows it: the folder and its closing separator.
std::string log_folder_text(const MainWindow& w);

// Whether a "Location:" text gives the log a place: anything but nothing or the log folder alone,
// with which closing the window asks for one.
bool location_given(const MainWindow& w, const std::string& text);

// A new log file name: the log folder, "MM.DD.YYYY", "_", "HH.MM.SS" and ".xls", from one
// reading of the clock.
std::string log_file_name(const MainWindow& w);

// Change handler of the "Location:" box: from now on CONNECT keeps the name it holds.
void excel_address_Change(MainWindow& w);

// Binds the handler of the "Location:" box, once, when the window is built.
void bind_log_events(MainWindow& w);

}  // namespace tarvik
