#pragma once

#include <filesystem>
#include <vector>

namespace tarvik {

struct MainWindow;

// Opens a new hidden log workbook on worksheet log_sheet_index, starts the hourly tick and
// starts keeping its file on disk.
void open_log_workbook(MainWindow& w);

// Writes the connection start block below the last row written.
void connection_start_timing(MainWindow& w);

// Writes the end block and closes the workbook; its save under the "Location:" box's name
// runs on the save thread.
void closing_timing(MainWindow& w);

// A window close that goes ahead ends and saves an open log, and saves the closed logs no place
// has taken yet, so nothing logged is lost at exit that any place can take. Returns the files
// the logs whose last save ended here went to.
std::vector<std::filesystem::path> close_log_at_exit(MainWindow& w);

}  // namespace tarvik
