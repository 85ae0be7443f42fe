/*
 * Closes the open log and hands it to the saves. A snapshot of the workbook and its moved file
 * record are named by closing_name, then given to keep_closed_log once the workbook objects are
 * released.
 */
#include "log/log_save.h"

#include <utility>

#include "log/log_file_keeping.h"
#include "log/log_file_plans.h"
#include "platform/workbook/application.h"
#include "window/main_window.h"

namespace tarvik {

void save_and_quit_log(MainWindow& w) {
    ClosedLog closed{w.log.log_workbook->snapshot(), std::move(w.log.open_log_file)};
    closed.file.name = closing_name(w, closed.file);
    w.log.log_worksheet = nullptr;
    w.log.log_workbook = nullptr;
    w.log.excel_application->quit();
    w.log.excel_application.reset();
    keep_closed_log(w, std::move(closed));
}

}  // namespace tarvik
