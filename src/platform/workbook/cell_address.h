#pragma once

#include <cstdint>
#include <string_view>

namespace tarvik::workbook {

// Zero-based position of a cell; an .xls worksheet has 65,536 rows and 256 columns.
struct CellAddress {
    std::uint16_t row;
    std::uint8_t column;

    bool operator==(const CellAddress&) const = default;
};

inline constexpr int max_row_number = 65536;
inline constexpr int max_column_number = 256;

// Parses "A1" .. "IV65536" (letters in either case). Throws std::out_of_range for anything else.
CellAddress parse_cell_address(std::string_view address);

}  // namespace tarvik::workbook
