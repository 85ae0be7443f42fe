#pragma once

#include <cstdint>
#include <span>

#include "platform/workbook/biff_records.h"
#include "platform/workbook/string_table.h"

namespace tarvik::workbook {

// Appends the shared string table (SST, split over CONTINUE records) and its index (EXTSST)
// to the workbook globals. `order` lists the table's strings in SST order; `references` is the
// number of cells that refer to them. The globals must begin at stream position 0, because
// EXTSST records stream positions.
void write_shared_strings(ByteBuffer& globals, const StringTable::Snapshot& strings,
                          std::span<const std::uint32_t> order, std::uint32_t references);

}  // namespace tarvik::workbook
