#include "log/log_fixture.h"

#include "log/log_file_keeping.h"
#include "log/log_location.h"
#include "log/log_workbook.h"
#include "log/scan_rows.h"
#include "tables/measurement_tabs.h"
#include "tables/parameter_table.h"
#include "window/main_window.h"

namespace tarvik::testing {

namespace {

ReportList& selected_list(MainWindow& w) {
    return *measurement_list(w, w.SSTab1.tab());
}

}  // namespace

LogFixture::LogFixture() {
    w.SSTab1.on_click = nullptr;
    w.txtHost.on_change = nullptr;
    w.SSTab1.set_tab(tab_read_only_3x);
    w.txtHost.set_text("127.0.0.1");
}

void LogFixture::connect() {
    if (!w.log.log_name_edited) w.excel_address.set_text(log_file_name(w));
    if (w.log.log_workbook_needed) {
        open_log_workbook(w);
        w.log.log_workbook_needed = false;
    }
    w.log.log_connection_active = true;
    w.polling.connection_status = true;
    w.polling.list_row = 1;
    w.polling.list_value_column = 2;
    connection_start_timing(w);
}

void LogFixture::disconnect() {
    w.log.log_connection_active = false;
    closing_timing(w);
    w.polling.connection_status = false;
}

XlsBook LogFixture::disconnect_and_read() {
    const std::filesystem::path file = location();
    disconnect();
    return read_log(file);
}

int LogFixture::entry_count() const {
    const ReportList& list = *measurement_list(w, w.SSTab1.tab());
    int count = 0;
    for (int row = 1; row <= static_cast<int>(list.row_count()); ++row) {
        for (const int column : value_columns) count += list.cell(row, column - 1).empty() ? 0 : 1;
    }
    return count;
}

void LogFixture::set_current_entry(int entry) {
    const TableCell cell = table_cell(entry, static_cast<int>(selected_list(w).row_count()));
    w.polling.list_row = static_cast<std::uint8_t>(cell.row);
    w.polling.list_value_column = static_cast<std::uint8_t>(cell.value_column);
}

void LogFixture::pass_and_save(int ms) {
    loop.advance(ms);
    finish_running_saves(w);
}

void LogFixture::log_value(int entry, const std::string& text) {
    set_current_entry(entry);
    ReportList& list = selected_list(w);
    list.set_cell(w.polling.list_row, w.polling.list_value_column, text);
    log_measurement(w, list.cell(w.polling.list_row, w.polling.list_value_column - 1), text);
}

void LogFixture::log_values(int first, int last) {
    for (int entry = first; entry <= last; ++entry) log_value(entry, value_of(entry));
}

void LogFixture::log_failure(int first, int registers, bool send_failed) {
    set_current_entry(first);
    w.transport.length = static_cast<std::uint8_t>(registers);
    w.transport.send_failed = send_failed;
    log_failed_request(w, RequestFault::no_reply);
}

std::vector<std::string> LogFixture::log_messages() const {
    std::vector<std::string> texts;
    for (const ShownWarning& shown : dialogs.shown) {
        if (shown.caption == "Measurement log") texts.push_back(shown.text);
    }
    return texts;
}

}  // namespace tarvik::testing
