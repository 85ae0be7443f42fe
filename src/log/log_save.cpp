#include "log/log_save.h"

#include <optional>
#include <utility>

#include "log/log_file_keeping.h"
#include "log/log_file_plans.h"
#include "log/log_file_save.h"
#include "platform/workbook/application.h"
#include "window/main_window.h"

namespace tarvik {

void save_and_quit_log(MainWindow& w, AfterFailure after) {
    finish_running_saves(w);
    workbook::WorkbookSnapshot book = w.log.log_workbook->snapshot();
    const auto name = closing_name(w);
    w.log.log_worksheet = nullptr;
    w.log.log_workbook = nullptr;
    w.log.excel_application->quit();
    w.log.excel_application.reset();

    LogFile file = std::move(w.log.open_log_file);
    const LogSavePlan plan = closing_plan(w, name, file);
    const LogSaveOutcome outcome = save_log_file(book, plan);
    std::optional<UnsavedLog> unsaved;
    if (after == AfterFailure::lost && !outcome.saved) {
        tell_log_not_saved(w, plan, outcome, AfterFailure::lost);
    } else if (!take_in_save(w, file, plan, outcome)) {
        unsaved = UnsavedLog{std::move(book), name, std::move(file)};
    }
    stop_keeping_log_file(w, std::move(unsaved));
}

}  // namespace tarvik
