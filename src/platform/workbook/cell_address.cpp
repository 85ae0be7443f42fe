/*
 * Parses an A1-style address into a zero-based row and column. Anything that is not letters
 * followed by digits, or that lies past IV65536, throws std::out_of_range.
 */
#include "platform/workbook/cell_address.h"

#include <stdexcept>
#include <string>

namespace tarvik::workbook {

namespace {

bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
// Gives 1 for A or a through 26 for Z or z, so the column digits have no zero.
int letter_value(char c) {
    return (c >= 'a' ? c - 'a' : c - 'A') + 1;
}

[[noreturn]] void reject(std::string_view address, const char* reason) {
    throw std::out_of_range(std::string("cell address \"") + std::string(address) +
                            "\": " + reason);
}

}  // namespace

CellAddress parse_cell_address(std::string_view address) {
    std::size_t pos = 0;
    int column = 0;
    while (pos < address.size() && is_letter(address[pos])) {
        // For example, "IV" reads as 9*26+22 = 256, the last column. Checking after each letter
        // stops a long run of letters from overflowing.
        column = column * 26 + letter_value(address[pos]);
        if (column > max_column_number) reject(address, "column past IV");
        ++pos;
    }
    if (pos == 0) reject(address, "no column letter");
    if (pos == address.size()) reject(address, "no row number");
    int row = 0;
    for (; pos < address.size(); ++pos) {
        if (!is_digit(address[pos])) reject(address, "not a column letter and a row number");
        row = row * 10 + (address[pos] - '0');
        // Checking after each digit also stops overflow. Leading zeros pass, so "A007" becomes row
        // 6.
        if (row > max_row_number) reject(address, "row past 65536");
    }
    if (row == 0) reject(address, "row 0");
    // Both values were checked to be at least 1, so subtracting 1 fits the field types: row 65536
    // becomes 65535.
    return CellAddress{static_cast<std::uint16_t>(row - 1), static_cast<std::uint8_t>(column - 1)};
}

}  // namespace tarvik::workbook
