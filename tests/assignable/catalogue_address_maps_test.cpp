/*
 * Checks two catalogue lookups against each other and against tab 7's table.
 * get_3x_register_address maps a catalogue index to a register offset and table cell, and
 * get_3x_combo_address maps an offset back to the index and the same cell. Out-of-range indexes
 * and unused words must give std::nullopt.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assignable/catalogue_address_maps.h"
#include "platform/report_list.h"
#include "support/window_fixture.h"
#include "tables/user_assigned_register_table.h"

namespace tarvik {
namespace {

// One catalogue entry as both maps should report it: index, register offset, and tab 7 row and
// value column.
struct WorkedValue {
    int index;
    int offset;
    int row;
    int value_column;
};

// Each band of 150 indexes fills rows 1 to 150 in value columns 2, 6 and 10; offsets step by 2 but
// jump at some entries, e.g. 40 to 41 goes 0x0050 to 0x0054, so no single stride holds.
const std::vector<WorkedValue> worked_values{
    {0, 0x0000, 1, 2},      {3, 0x0006, 4, 2},     {40, 0x0050, 41, 2},   {41, 0x0054, 42, 2},
    {101, 0x00E6, 102, 2},  {102, 0x00E8, 103, 2}, {149, 0x0146, 150, 2}, {150, 0x0148, 1, 6},
    {269, 0x0236, 120, 6},  {270, 0x0244, 121, 6}, {299, 0x027E, 150, 6}, {300, 0x0280, 1, 10},
    {449, 0x03AA, 150, 10},
};

TEST(CatalogueAddressMaps, WorkedValuesInBothDirections) {
    for (const WorkedValue& value : worked_values) {
        SCOPED_TRACE("index " + std::to_string(value.index));
        const auto address = get_3x_register_address(value.index);
        ASSERT_TRUE(address);
        EXPECT_EQ(address->offset, value.offset);
        EXPECT_EQ(address->cell.row, value.row);
        EXPECT_EQ(address->cell.value_column, value.value_column);

        const auto combo = get_3x_combo_address(value.offset);
        ASSERT_TRUE(combo);
        EXPECT_EQ(combo->index, value.index);
        EXPECT_EQ(combo->cell.row, value.row);
        EXPECT_EQ(combo->cell.value_column, value.value_column);
    }
}

TEST(CatalogueAddressMaps, IndexOutsideTheCatalogueHasNoAddress) {
    for (int index : {-1, 450, 451, 32767, -32768}) {
        EXPECT_EQ(get_3x_register_address(index), std::nullopt) << index;
    }
}

TEST(CatalogueAddressMaps, WordThatNoEntryHasSelectsNothing) {
    // Odd words, words inside gaps such as 0x0052, words past the last offset 0x03AA, and -2 all
    // fall between or outside entries.
    for (int word :
         {0x0052, 0x005C, 0x0001, 0x00DE, 0x0238, 0x0242, 0x03AB, 0x03AC, 0x2200, 0xFFFF, -2}) {
        EXPECT_EQ(get_3x_combo_address(word), std::nullopt) << word;
    }
}

// Tab 7's table built as the window builds it: each entry's cell must carry that entry's own
// register number and label, and the reverse map must lead back to the entry.
using Tab7Table = testing::WindowFixture;

TEST_F(Tab7Table, EveryCatalogueEntryLeadsToItsOwnRowOfTab7AndBack) {
    const ReportList& tab7 = w.ListView6;
    const auto& entries = user_assigned_register_table();

    for (int k = 0; k < static_cast<int>(entries.size()); ++k) {
        SCOPED_TRACE("entry " + std::to_string(k));
        const TableEntry& entry = entries[static_cast<std::size_t>(k)];
        const auto address = get_3x_register_address(k);
        ASSERT_TRUE(address);
        const TableCell cell = address->cell;
        // The register number sits two columns left of the value and the label one left; an entry
        // at offset 0x0006 shows "30007".
        EXPECT_EQ(tab7.cell(cell.row, cell.value_column - 2), std::to_string(30001 + entry.offset));
        EXPECT_EQ(tab7.cell(cell.row, cell.value_column - 1), entry.label);

        const auto combo = get_3x_combo_address(address->offset);
        ASSERT_TRUE(combo);
        EXPECT_EQ(combo->index, k);
        EXPECT_EQ(combo->cell.row, cell.row);
        EXPECT_EQ(combo->cell.value_column, cell.value_column);
    }
}

}  // namespace
}  // namespace tarvik
