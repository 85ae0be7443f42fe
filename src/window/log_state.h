#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tarvik {

namespace workbook {
class Application;
class Workbook;
class Worksheet;
}  // namespace workbook

// The measurement log: the open workbook, where the next row goes, and the state of its
// hourly and midnight rotations.
struct LogState {
    LogState();
    LogState(const LogState&) = delete;
    LogState& operator=(const LogState&) = delete;
    ~LogState();

    // The application owns the workbook, the workbook its worksheets.
    std::unique_ptr<workbook::Application> excel_application;
    workbook::Workbook* log_workbook = nullptr;
    workbook::Worksheet* log_worksheet = nullptr;
    // The "Location:" text the open workbook was opened or rotated with: where it is saved.
    std::string log_location;

    double log_row = 0;
    std::int32_t log_sheet_index = 0;
    // Wider than a 16-bit integer: an hour of scans numbers past 32,767.
    std::int32_t query_number = 0;

    bool log_closed = false;
    bool log_connection_active = false;
    bool log_name_edited = false;
    bool log_workbook_needed = false;
    bool log_rollover_guard = false;
    std::uint8_t hour_tick_count = 0;
    bool rotation_requested = false;
};

}  // namespace tarvik
