#include <gtest/gtest.h>

#include "platform/report_list.h"

namespace tarvik {
namespace {

class ReportListTest : public ::testing::Test {
  protected:
    ReportListTest() {
        for (int k = 1; k <= 3; ++k) list.add_column(k, "c" + std::to_string(k), 100);
        list.add_row(1, "first");
    }
    ReportList list;
};

TEST_F(ReportListTest, UnwrittenCellsOfARowReadEmpty) {
    EXPECT_EQ(list.cell(1, 0), "first");
    EXPECT_EQ(list.cell(1, 2), "");
    list.set_cell(1, 2, "230.5");
    EXPECT_EQ(list.cell(1, 2), "230.5");
}

TEST_F(ReportListTest, MissingRowsAndColumnsFailLoudly) {
    EXPECT_THROW(list.add_row(3, "past the end"), std::out_of_range);
    EXPECT_THROW((void)list.cell(2, 0), std::out_of_range);
    EXPECT_THROW((void)list.cell(1, 3), std::out_of_range);
    EXPECT_THROW(list.set_cell(0, 0, "x"), std::out_of_range);
}

TEST_F(ReportListTest, CellWritesNotifyTheViewOnlyOnChange) {
    std::vector<std::pair<int, int>> updates;
    list.on_cell_update = [&](int row, int sub_item) { updates.emplace_back(row, sub_item); };
    list.set_cell(1, 1, "Volts1");
    list.set_cell(1, 1, "Volts1");
    EXPECT_EQ(updates, (std::vector<std::pair<int, int>>{{1, 1}}));
}

}  // namespace
}  // namespace tarvik
