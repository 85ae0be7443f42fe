#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/workbook/string_table.h"
#include "platform/workbook/workbook_snapshot.h"
#include "platform/workbook/worksheet.h"

namespace tarvik::workbook {

// A workbook saved as an Excel 97-2003 file (BIFF8 in a compound file). A new workbook holds
// three worksheets, "Sheet1" to "Sheet3", as the spreadsheet application gives one.
class Workbook {
  public:
    Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    int worksheet_count() const { return static_cast<int>(worksheets_.size()); }
    // Counted from 1; throws std::out_of_range when there is no such worksheet.
    Worksheet& worksheet(int number);
    // A new worksheet after the last one ("Add", then "Move After:=" the last).
    Worksheet& add_worksheet_last();

    // The workbook as it stands, to be saved now or on another thread (see WorkbookSnapshot).
    WorkbookSnapshot snapshot() const;

    // The saves of WorkbookSnapshot, of the workbook as it stands.
    void save_as(const std::filesystem::path& path) const { snapshot().save_as(path); }
    SavedFile save_as_new(const std::filesystem::path& path) const {
        return snapshot().save_as_new(path);
    }

    // Bytes held for cells and texts, counting reserved capacity.
    std::size_t memory_bytes() const;

  private:
    StringTable strings_;
    std::vector<std::unique_ptr<Worksheet>> worksheets_;
    int sheets_named_ = 0;
};

}  // namespace tarvik::workbook
