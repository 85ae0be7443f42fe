#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/workbook/atomic_file.h"
#include "platform/workbook/string_table.h"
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

    // Writes the file through a temporary file in the same folder that then replaces the
    // target. Throws SaveError (a std::runtime_error) when the folder is missing or not
    // writable; the target is then left as it was.
    void save_as(const std::filesystem::path& path);

    // Saves as `path`, or when a file of that name exists, as the first free name with "_1",
    // "_2" ... before its extension, never replacing a file (not even one another program
    // saves at the same moment). Returns the name saved as; throws SaveError as save_as does.
    std::filesystem::path save_as_new(const std::filesystem::path& path);

    // Bytes held for cells and texts, counting reserved capacity.
    std::size_t memory_bytes() const;

  private:
    void write(AtomicFile& file);

    StringTable strings_;
    std::vector<std::unique_ptr<Worksheet>> worksheets_;
    int sheets_named_ = 0;
};

}  // namespace tarvik::workbook
