#pragma once

#include "platform/workbook/atomic_file.h"
#include "platform/workbook/workbook_snapshot.h"
#include "window/log_state.h"

namespace tarvik {

// Saves `book` by `plan`: under its name, then over its own file, then under each fallback in
// turn, until one takes it; a fallback's folder is made when it is missing. It touches no
// window, so it runs on the save thread as well as on the window's.
LogSaveOutcome save_log_file(const workbook::WorkbookSnapshot& book, const LogSavePlan& plan);

// Removes a file an earlier save of a log wrote, now that the log lies elsewhere; a file that
// has since taken its name is left alone.
void remove_superseded_file(const workbook::SavedFile& superseded);

}  // namespace tarvik
