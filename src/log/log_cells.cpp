/*
 * Writes single cells of the log worksheet on row log_row by column letter, and moves log_row on.
 * At the sheet's row limit it moves to another worksheet. Address builds the cell reference, and
 * formatted sets bold or size 12 before the value goes in.
 */
#include "log/log_cells.h"

#include <array>
#include <charconv>

#include "platform/workbook/cell_address.h"
#include "platform/workbook/workbook.h"
#include "window/main_window.h"

namespace tarvik {

namespace {

class Address {
  public:
    // Builds the column letter followed by the decimal row, with the row truncated to an integer.
    // Column 'B' on row 17 gives "B17".
    Address(char column, double row) {
        text_[0] = column;
        const auto end =
            std::to_chars(text_.data() + 1, text_.data() + text_.size(), static_cast<long>(row));
        size_ = static_cast<std::size_t>(end.ptr - text_.data());
    }
    operator std::string_view() const { return {text_.data(), size_}; }

  private:
    std::array<char, 16> text_{};
    std::size_t size_ = 0;
};

// Dereferences log_worksheet, so every cell writer needs an open worksheet.
workbook::Worksheet& formatted(MainWindow& w, const Address& at, CellFormat format) {
    workbook::Worksheet& sheet = *w.log.log_worksheet;
    if (format.bold) sheet.set_bold(at);
    if (format.size_12) sheet.set_font_size(at, 12);
    return sheet;
}

}  // namespace

void next_log_row(MainWindow& w) {
    // The check comes before the increment. At max_row_number the sheet changes and log_row
    // becomes 0 and then 1, so the next write lands on row 1 of the new sheet.
    if (w.log.log_row >= workbook::max_row_number) change_log_worksheet(w);
    w.log.log_row += 1;
}

void change_log_worksheet(MainWindow& w) {
    ++w.log.log_sheet_index;
    workbook::Workbook& book = *w.log.log_workbook;
    // An index within worksheet_count reuses a sheet the workbook already has. One past the count
    // adds a new sheet at the end.
    w.log.log_worksheet = w.log.log_sheet_index <= book.worksheet_count()
                              ? &book.worksheet(w.log.log_sheet_index)
                              : &book.add_worksheet_last();
    w.log.log_row = 0;
}

void log_text(MainWindow& w, char column, std::string_view text, CellFormat format) {
    const Address at(column, w.log.log_row);
    formatted(w, at, format).set_text(at, text);
}

void log_number(MainWindow& w, char column, double value, CellFormat format) {
    const Address at(column, w.log.log_row);
    formatted(w, at, format).set_number(at, value);
}

void log_date(MainWindow& w, char column, const LocalDateTime& when, CellFormat format) {
    const Address at(column, w.log.log_row);
    formatted(w, at, format).set_date(at, workbook::Date{when.year, when.month, when.day});
}

void log_time(MainWindow& w, char column, const LocalDateTime& when, CellFormat format) {
    const Address at(column, w.log.log_row);
    formatted(w, at, format).set_time(at, workbook::TimeOfDay{when.hour, when.minute, when.second});
}

// The date and time come from one clock reading, so they never straddle midnight.
void log_date_and_time(MainWindow& w) {
    const LocalDateTime now = w.clock.now();
    log_date(w, 'C', now);
    log_time(w, 'D', now);
}

}  // namespace tarvik
