#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "platform/workbook/cell_store.h"
#include "platform/workbook/date_time.h"
#include "platform/workbook/string_table.h"

namespace tarvik::workbook {

using CellValue = std::variant<std::monostate, std::string, double, Date, TimeOfDay>;

// What a cell holds, for callers that check what they wrote without saving.
struct CellContent {
    CellValue value;
    bool bold = false;
    double font_size = 10;
};

// One worksheet. Cells are addressed as in the spreadsheet ("A2", "E65536"); a bad address or a
// row past 65536 throws std::out_of_range. A later write to a cell replaces its value; bold and
// size apply to the cell whether they are set before or after the value.
class Worksheet {
  public:
    Worksheet(std::string name, StringTable& strings);

    const std::string& name() const { return name_; }

    // Empty text leaves the cell blank. Throws std::length_error past 32,767 characters.
    void set_text(std::string_view address, std::string_view text);
    void set_number(std::string_view address, double value);
    // Stored as date numbers with a date or a time number format, as the spreadsheet stores them.
    void set_date(std::string_view address, Date date);
    void set_time(std::string_view address, TimeOfDay time);
    void set_bold(std::string_view address, bool bold = true);
    // Throws std::invalid_argument outside 1 to 409 points.
    void set_font_size(std::string_view address, double points);

    // Looks through every write to the sheet: meant for checking a few cells, not for a loop.
    CellContent cell(std::string_view address) const;
    // The highest row number written to (font settings included), 0 while the sheet is empty.
    int last_row() const { return cells_.last_row(); }

    std::size_t memory_bytes() const { return cells_.memory_bytes(); }
    CellStore::Snapshot snapshot() const { return cells_.snapshot(); }

  private:
    std::string name_;
    StringTable& strings_;
    CellStore cells_;
};

}  // namespace tarvik::workbook
