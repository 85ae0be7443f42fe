/*
 * Checks the caption that mapping_row_caption gives each of the twenty mapping rows, which names
 * the row and its first value register, 0x2200 plus two per row. For example, row 5 gives
 * "Register 5- 0x2208", and rows outside 1 to 20 throw std::out_of_range.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "assignable/mapping_row_captions.h"

namespace tarvik {
namespace {

TEST(MappingRowCaptions, NameTheFirstValueRegisterOfEachRow) {
    for (int row = 1; row <= 20; ++row) {
        // Rows 3 and 19 are spaced differently, so they are checked on their own.
        if (row == 3 || row == 19) continue;
        char expected[32];
        std::snprintf(expected, sizeof expected, "Register %d- 0x%04X", row,
                      0x2200 + 2 * (row - 1));
        EXPECT_EQ(mapping_row_caption(row), expected);
    }
}

TEST(MappingRowCaptions, Rows3And19BreakThePattern) {
    EXPECT_EQ(mapping_row_caption(3), "Register 3 0x2204");
    EXPECT_EQ(mapping_row_caption(19), "Register19- 0x2224");
}

TEST(MappingRowCaptions, RowsOutsideThePageHaveNoCaption) {
    EXPECT_THROW(mapping_row_caption(0), std::out_of_range);
    EXPECT_THROW(mapping_row_caption(21), std::out_of_range);
}

}  // namespace
}  // namespace tarvik
