#pragma once

namespace tarvik {

struct MainWindow;

// Closes the open log workbook: quits the spreadsheet application, releases its objects and
// hands the workbook as it stands to the saves on the save thread. The log goes over the file
// its earlier saves kept, or under the name it was opened with, never replacing another file (a
// name that is taken gets "_1", "_2" ... before its extension); when that fails, under its
// generated name into the log folder, then into the fallback folder, and a message box tells the
// user where it went. When no place takes it, the user is told that it stays in memory and is
// saved again every 50 seconds.
void save_and_quit_log(MainWindow& w);

}  // namespace tarvik
