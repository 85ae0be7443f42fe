/*
 * A workbook owns one string table shared by all its worksheets, and the worksheets in their
 * order. Snapshots and memory counts walk the sheets in that order, which becomes the sheet order
 * of the saved file.
 */
#include "platform/workbook/workbook.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace tarvik::workbook {

namespace {

constexpr int new_workbook_sheets = 3;

}  // namespace

Workbook::Workbook() {
    for (int i = 0; i < new_workbook_sheets; ++i) add_worksheet_last();
}

Worksheet& Workbook::worksheet(int number) {
    if (number < 1 || number > worksheet_count()) {
        throw std::out_of_range(std::string("no worksheet ") + std::to_string(number));
    }
    // After the range check, number - 1 is a valid zero-based index.
    return *worksheets_[static_cast<std::size_t>(number - 1)];
}

Worksheet& Workbook::add_worksheet_last() {
    std::string name = "Sheet";
    // sheets_named_ only counts up, so each new name takes the next number: after the three
    // initial sheets, the next one is "Sheet4".
    name += std::to_string(++sheets_named_);
    worksheets_.push_back(std::make_unique<Worksheet>(std::move(name), strings_));
    return *worksheets_.back();
}

WorkbookSnapshot Workbook::snapshot() const {
    std::vector<WorkbookSnapshot::Sheet> sheets;
    // Each sheet's snapshot pairs its current name with its cells.
    for (const auto& sheet : worksheets_) sheets.push_back({sheet->name(), sheet->snapshot()});
    return WorkbookSnapshot(strings_.snapshot(), std::move(sheets));
}

std::size_t Workbook::memory_bytes() const {
    std::size_t bytes = strings_.memory_bytes();
    for (const auto& sheet : worksheets_) bytes += sheet->memory_bytes();
    return bytes;
}

}  // namespace tarvik::workbook
