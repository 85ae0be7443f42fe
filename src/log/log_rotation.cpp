/*
 * Rotates the measurement log into a new workbook in three ways: at the hour, at the end of a
 * scan, and on a change of day. hourly_log_tick counts Timer2 ticks and sets rotation_requested.
 * It rotates at once when the cursor is on the table's last label, closes the log when the
 * connection is down, and otherwise leaves the request for the row writers. The row writers check
 * hourly_rotation_due and call scan_end_rotation. Every rotation goes through swap_log_workbook,
 * which sets log_rollover_guard and arms Timer3. Until end_rotation_settle clears that guard,
 * start_day_workbook does nothing.
 */
#include "log/log_rotation.h"

#include "log/log_file_plans.h"
#include "log/log_location.h"
#include "log/log_save.h"
#include "log/log_tables.h"
#include "log/log_workbook.h"
#include "window/main_window.h"

namespace tarvik {

namespace {

// With the 36000 ms tick that open_log_workbook sets, 100 ticks make 3600 s, one hour.
constexpr int ticks_per_hour = 100;
constexpr int settle_after_tick_ms = 1110;
constexpr int settle_after_logging_ms = 1100;

// Saves the open workbook and goes on in a new one under a new generated name, without end or
// start block.
void swap_log_workbook(MainWindow& w, double first_row, int settle_ms) {
    // The old workbook is handed off before the box gets the new name, because open_log_workbook
    // copies the box text into log_location.
    save_and_quit_log(w);
    w.excel_address.set_text(log_file_name(w));
    // These must be set before open_log_workbook, which opens worksheet log_sheet_index.
    w.log.log_sheet_index = 1;
    w.log.log_row = first_row;
    open_log_workbook(w);
    w.log.log_rollover_guard = true;
    w.Timer3.set_interval(settle_ms);
    w.Timer3.set_enabled(true);
}

// Monitoring has stopped with the log still open: save it and wait for the next CONNECT.
void hourly_close(MainWindow& w) {
    w.Timer2.set_enabled(false);
    w.log.rotation_requested = false;
    save_and_quit_log(w);
    w.log.log_row = 1;
    w.log.log_sheet_index = 1;
    w.log.query_number = 1;
    w.log.log_name_edited = false;
    w.log.log_workbook_needed = true;
}

}  // namespace

void hourly_log_tick(MainWindow& w) {
    // The count is incremented before the test, so ticks 1 to 99 return and tick 100 resets it to
    // 0.
    if (++w.log.hour_tick_count != ticks_per_hour) return;
    w.log.hour_tick_count = 0;
    w.log.rotation_requested = true;
    const auto table = selected_log_table(w);
    // On a tab without a table, the request stays set for a later scan end.
    if (!table) return;
    if (w.log.log_workbook == nullptr) {
        w.Timer2.set_enabled(false);
        w.log.rotation_requested = false;
        return;
    }
    // The cursor on the last label means the scan is between passes, so the swap cannot split one.
    if (current_label(w, *table) == table->last_label) {
        swap_log_workbook(w, 1, settle_after_tick_ms);
        w.log.rotation_requested = false;
    } else if (!w.polling.connection_status) {
        hourly_close(w);
    }
}

void end_rotation_settle(MainWindow& w) {
    w.Timer3.set_enabled(false);
    w.log.log_rollover_guard = false;
}

bool hourly_rotation_due(const MainWindow& w) {
    // A name equal to the open file's generated name means the workbook was opened this same
    // second.
    return w.log.rotation_requested && generated_log_name(w) != w.log.open_log_file.generated_name;
}

void scan_end_rotation(MainWindow& w) {
    w.log.rotation_requested = false;
    w.Timer2.set_enabled(true);
    swap_log_workbook(w, 1, settle_after_logging_ms);
}

void start_day_workbook(MainWindow& w) {
    // rotation_requested is left untouched here.
    if (w.log.log_day == LogDay::of(w.clock.now()) || w.log.log_rollover_guard) return;
    swap_log_workbook(w, 0, settle_after_logging_ms);
}

}  // namespace tarvik
