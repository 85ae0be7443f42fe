#pragma once

#include <filesystem>

namespace tarvik {

struct MainWindow;

// `path`, or when a file of that name exists already, the first free name with "_1", "_2" ...
// before its extension: a log never replaces another log's file.
std::filesystem::path unused_log_path(const std::filesystem::path& path);

// Saves the open log workbook under the name in the "Location:" box, then quits the spreadsheet
// application and releases its objects. With no name in the box (empty, or only the log folder)
// or when that save fails, the log goes under a generated name into the log folder and a message
// box tells the user where it went, or that it could not be saved at all.
void save_and_quit_log(MainWindow& w);

}  // namespace tarvik
