#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

#include "platform/workbook/biff_records.h"
#include "platform/workbook/cell_store.h"
#include "platform/workbook/string_table.h"
#include "platform/workbook/style_table.h"

namespace tarvik::workbook {

struct SheetSource {
    std::string_view name;
    const MergedCells& cells;
};

// The BIFF8 "Workbook" stream: the workbook globals (fonts, formats, sheet list, shared
// strings) followed by one substream per worksheet. The globals are built up front, since
// they carry each sheet's stream position; the sheets are written cell by cell.
class WorkbookStream {
  public:
    WorkbookStream(const StringTable::Snapshot& strings, std::vector<SheetSource> sheets);

    std::uint64_t size() const { return size_; }
    // Returns the number of bytes written.
    std::uint64_t write(std::ostream& out) const;

  private:
    struct SheetPlan {
        std::uint64_t size = 0;
        std::uint32_t first_row = 0;
        std::uint32_t end_row = 0;
        std::uint16_t first_column = 0;
        std::uint16_t end_column = 0;
    };

    SheetPlan plan_sheet(const MergedCells& cells);
    void build_globals(const std::vector<std::uint64_t>& sheet_sizes);
    std::uint64_t write_sheet(std::ostream& out, std::size_t sheet) const;

    const StringTable::Snapshot& strings_;
    std::vector<SheetSource> sheets_;
    std::vector<SheetPlan> plans_;
    StyleTable styles_;
    std::vector<std::uint32_t> sst_index_;  // per string of the table; unused ones stay unset
    std::vector<std::uint32_t> sst_order_;  // the table's strings in SST order
    std::uint32_t sst_references_ = 0;
    ByteBuffer globals_;
    std::uint64_t size_ = 0;
};

}  // namespace tarvik::workbook
