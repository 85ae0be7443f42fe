#pragma once

#include "log/log_save_messages.h"

namespace tarvik {

struct MainWindow;

// Saves the open log workbook for the last time, then quits the spreadsheet application and
// releases its objects. The log goes over the file its earlier saves kept, or under the name it
// was opened with, never replacing another file (a name that is taken gets "_1", "_2" ...
// before its extension); when that fails, under its generated name into the log folder, then
// into the fallback folder, and a message box tells the user where it went. When no place takes
// it, the user is told what follows: the log stays in memory and is saved again every minute,
// or at exit it is lost.
void save_and_quit_log(MainWindow& w, AfterFailure after);

}  // namespace tarvik
