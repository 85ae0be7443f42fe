/*
 * Tests the report list model, whose rows are numbered from 1 and whose cells are read by row and
 * sub-item, sub-item 0 being the row's first text. It checks that unwritten cells read empty and
 * that bad positions throw. Bulk adds must either fit whole or change nothing. The view hears of
 * inserts, clears and cell changes through callbacks. The fixture builds its three columns and one
 * row before hooking the callbacks, so the setup itself is not recorded.
 */
#include <gtest/gtest.h>

#include "platform/report_list.h"

namespace tarvik {
namespace {

// A list of three columns and one row, which records what it tells its view.
class ReportListTest : public ::testing::Test {
  protected:
    ReportListTest() {
        // Three columns give sub-items 0 to 2, so a sub-item of 3 is out of range.
        for (int k = 1; k <= 3; ++k) list.add_column(k, "c" + std::to_string(k), 100);
        list.add_row(1, "first");
        list.on_rows_insert = [this](int first_row, int count) {
            inserts.emplace_back(first_row, count);
        };
        list.on_rows_clear = [this] { ++clears; };
    }

    // Reads one sub-item from every row, top to bottom.
    std::vector<std::string> column(int sub_item) const {
        std::vector<std::string> cells;
        for (int row = 1; row <= static_cast<int>(list.row_count()); ++row) {
            cells.push_back(list.cell(row, sub_item));
        }
        return cells;
    }

    ReportList list;
    std::vector<std::pair<int, int>> inserts;
    int clears = 0;
};

TEST_F(ReportListTest, UnwrittenCellsOfARowReadEmpty) {
    EXPECT_EQ(list.cell(1, 0), "first");
    EXPECT_EQ(list.cell(1, 2), "");
    list.set_cell(1, 2, "230.5");
    EXPECT_EQ(list.cell(1, 2), "230.5");
}

TEST_F(ReportListTest, MissingRowsAndColumnsFailLoudly) {
    // With one row, a new row may go at position 1 or 2; position 3 would leave a gap.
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

TEST_F(ReportListTest, RowsAddedInOneStepTellTheViewOnceWhereTheyWent) {
    // A row may carry fewer cells than there are columns; the missing cells read empty.
    list.add_rows(2, {{"30001", "Volts1", ""}, {"30003", "Volts2"}, {"30005"}});
    // A single callback covers all three rows: first row 2, count 3.
    EXPECT_EQ(inserts, (std::vector<std::pair<int, int>>{{2, 3}}));
    EXPECT_EQ(column(0), (std::vector<std::string>{"first", "30001", "30003", "30005"}));
    EXPECT_EQ(column(1), (std::vector<std::string>{"", "Volts1", "Volts2", ""}));
    EXPECT_EQ(list.cell(4, 2), "");
}

TEST_F(ReportListTest, RowsMayGoBetweenOthers) {
    list.add_rows(2, {{"last"}});
    // Inserting at 2 pushes "last" down to row 4, and the later add at 1 pushes everything down
    // one more.
    list.add_rows(2, {{"second"}, {"third"}});
    list.add_row(1, "zeroth");
    EXPECT_EQ(column(0), (std::vector<std::string>{"zeroth", "first", "second", "third", "last"}));
    EXPECT_EQ(inserts, (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}, {1, 1}}));
}

TEST_F(ReportListTest, ABulkAddThatCannotFitChangesNothing) {
    EXPECT_THROW(list.add_rows(3, {{"past the end"}}), std::out_of_range);
    EXPECT_THROW(list.add_rows(0, {{"before the first"}}), std::out_of_range);
    // The second row has four cells for three columns, so the whole add is refused, the valid
    // first row included.
    EXPECT_THROW(list.add_rows(2, {{"a"}, {"b", "c", "d", "one cell too many"}}),
                 std::out_of_range);
    EXPECT_EQ(list.row_count(), 1U);
    EXPECT_TRUE(inserts.empty());
}

TEST_F(ReportListTest, ClearingTellsTheViewOnceAndRowsStartAgainAtOne) {
    list.add_rows(2, {{"a"}, {"b"}});
    list.clear_rows();
    EXPECT_EQ(list.row_count(), 0U);
    EXPECT_EQ(clears, 1);
    // After a clear, position 1 is the only free position again.
    list.add_row(1, "10.0.0.7");
    EXPECT_EQ(list.cell(1, 0), "10.0.0.7");
}

}  // namespace
}  // namespace tarvik
