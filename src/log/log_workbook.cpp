#include "log/log_workbook.h"

#include <system_error>

#include "log/log_blocks.h"
#include "log/log_file_keeping.h"
#include "log/log_save.h"
#include "platform/workbook/application.h"
#include "window/main_window.h"

namespace tarvik {

namespace {

constexpr int hour_tick_ms = 36000;

// The box holds a name typed while the log was open, other than the one the log is saved under:
// the user named the log of the next CONNECT (a new meter's, say).
bool named_for_next_log(const MainWindow& w) {
    const std::string& shown = w.excel_address.text();
    return !w.log.log_location.empty() && !shown.empty() && shown != w.log.log_location;
}

void close_log(MainWindow& w) {
    const bool named_for_next = named_for_next_log(w);
    if (w.log.log_workbook != nullptr) {
        write_connection_end_block(w);
        save_and_quit_log(w);
    }
    w.log.log_closed = true;
    w.log.log_workbook_needed = true;
    w.log.log_sheet_index = 1;
    w.log.log_row = 1;
    w.log.log_name_edited = named_for_next;
    w.log.log_connection_active = false;
    // An hourly rotation still due belonged to this log; the next one starts afresh.
    w.log.rotation_requested = false;
}

}  // namespace

void open_log_workbook(MainWindow& w) {
    w.log.excel_application = std::make_unique<workbook::Application>();
    w.log.excel_application->set_visible(false);
    w.log.log_workbook = &w.log.excel_application->add_workbook();
    w.log.log_worksheet = &w.log.log_workbook->worksheet(w.log.log_sheet_index);
    w.Timer2.set_interval(hour_tick_ms);
    w.Timer2.set_enabled(true);
    w.log.query_number = 1;
    w.log.log_closed = false;
    w.log.log_location = w.excel_address.text();
    w.log.log_day = LogDay::of(w.clock.now());
    std::error_code ignored;
    std::filesystem::create_directories(w.log_folder, ignored);
    start_keeping_log_file(w);
}

void connection_start_timing(MainWindow& w) {
    if (w.log.log_worksheet == nullptr) return;
    write_connection_start_block(w);
}

void closing_timing(MainWindow& w) {
    close_log(w);
}

std::vector<std::filesystem::path> close_log_at_exit(MainWindow& w) {
    if (w.log.log_workbook != nullptr) close_log(w);
    return save_closed_logs_at_exit(w);
}

}  // namespace tarvik
