#pragma once

#include <string_view>

#include "platform/clock.h"

namespace tarvik {

struct MainWindow;

// How a log cell looks.
struct CellFormat {
    bool bold = false;
    bool size_12 = false;
};
inline constexpr CellFormat bold{true, false};
inline constexpr CellFormat bold_12{true, true};

// The rows of a scan header: address, query, response, a blank row and the column headings.
inline constexpr int scan_header_rows = 5;

// Adds 1 to log_row, first moving to the next worksheet when the sheet has no row left, so no
// row is ever lost past the last row an .xls sheet has.
void next_log_row(MainWindow& w);

// Moves the log to the next worksheet (the workbook's own second and third, then new ones
// added last); log_row starts again at 0.
void change_log_worksheet(MainWindow& w);

// Cells of row log_row of the log worksheet, by column letter. Empty text leaves a cell blank.
void log_text(MainWindow& w, char column, std::string_view text, CellFormat format = {});
void log_number(MainWindow& w, char column, double value, CellFormat format = {});
void log_date(MainWindow& w, char column, const LocalDateTime& when, CellFormat format = {});
void log_time(MainWindow& w, char column, const LocalDateTime& when, CellFormat format = {});

// The date in C and the time of day in D, both from the same reading of the clock.
void log_date_and_time(MainWindow& w);

}  // namespace tarvik
