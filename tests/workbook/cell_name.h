#pragma once

#include <string>

namespace tarvik::workbook::testing {

// "C" and 12 give "C12". Built by appending: GCC 12 warns falsely on "literal" + std::string.
inline std::string cell_name(const char* column, int row) {
    std::string name = column;
    name += std::to_string(row);
    return name;
}

}  // namespace tarvik::workbook::testing
