/*
 * Checks that parse_cell_address turns a column-letters-then-row-number name into zero-based row
 * and column indexes, and that malformed or out-of-range names throw std::out_of_range. Valid and
 * invalid names each run through a value-parameterized suite, one test instance per name.
 */
#include "platform/workbook/cell_address.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tarvik::workbook {
namespace {

// One valid name and the zero-based indexes it must parse to.
struct AddressCase {
    const char* text;
    int row;
    int column;
};

class ValidCellAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(ValidCellAddress, ParsesToZeroBasedRowAndColumn) {
    const CellAddress address = parse_cell_address(GetParam().text);
    EXPECT_EQ(address.row, GetParam().row);
    EXPECT_EQ(address.column, GetParam().column);
}

// Rows 1 to 65536 map to 0 to 65535 and lower-case letters are accepted. Columns count from A = 0,
// so AA follows Z (25) as 26. IV gives (9 * 26 + 22) - 1 = 255, the highest column in this list.
INSTANTIATE_TEST_SUITE_P(CellAddress, ValidCellAddress,
                         ::testing::Values(AddressCase{"A1", 0, 0}, AddressCase{"A2", 1, 0},
                                           AddressCase{"E65536", 65535, 4},
                                           AddressCase{"Z10", 9, 25}, AddressCase{"AA1", 0, 26},
                                           AddressCase{"IV300", 299, 255},
                                           AddressCase{"d12", 11, 3}));

class InvalidCellAddress : public ::testing::TestWithParam<const char*> {};

TEST_P(InvalidCellAddress, ThrowsOutOfRange) {
    EXPECT_THROW(parse_cell_address(GetParam()), std::out_of_range);
}

// Rejects IW (one past IV), three-letter columns, row 0, rows past 65536, a row too large for any
// integer, and any surrounding space, sign, fraction or trailing text.
INSTANTIATE_TEST_SUITE_P(CellAddress, InvalidCellAddress,
                         ::testing::Values("", "A", "12", "A0", "A65537", "B99999999999999999999",
                                           "IW1", "AAA1", " A1", "A1 ", "A-1", "A1.5", "1A",
                                           "A1B"));

}  // namespace
}  // namespace tarvik::workbook
