/*
 * Checks the read-only 3x table as the built window shows it in ListView1, where its 271 entries
 * are laid out down three column groups of register, parameter and value, split by a spacer
 * column. The tests cover the row count and headers, cells at the group boundaries, the register
 * sequence and its gaps, sample labels, column widths as fractions of the list width, and that
 * `load_3x` clears `monitoring_active`. Only the last test builds its own window; the rest read
 * the fixture's `w`.
 */
#include <gtest/gtest.h>

#include <set>

#include "support/window_fixture.h"
#include "tables/read_only_3x_table.h"

namespace tarvik {
namespace {

using ReadOnly3xTable = testing::WindowFixture;

// Reads sub-items 0 to 10 of one row; rows are counted from 1, so row 91 is the last.
std::vector<std::string> row_cells(const ReportList& list, int row) {
    std::vector<std::string> cells;
    for (int k = 0; k < 11; ++k) cells.push_back(list.cell(row, k));
    return cells;
}

// 271 entries over 91 rows fill groups 1 and 2 with 91 each and leave 271 - 182 = 89 for group 3,
// so group 3 is empty in rows 90 and 91.
TEST_F(ReadOnly3xTable, Has91RowsOf271EntriesUnderElevenHeadedColumns) {
    const ReportList& list = w.ListView1;
    EXPECT_EQ(list.row_count(), 91U);
    EXPECT_EQ(read_only_3x_table().size(), 271U);
    std::vector<std::string> headers;
    for (const ColumnHeader& column : list.columns()) headers.push_back(column.text);
    EXPECT_EQ(headers, (std::vector<std::string>{"Register", "Parameter", "Value", " ", "Register",
                                                 "Parameter", "Value", " ", "Register", "Parameter",
                                                 "Value"}));
}

TEST_F(ReadOnly3xTable, RowsHoldTheirEntriesInEachColumnGroup) {
    using Row = std::vector<std::string>;
    const ReportList& list = w.ListView1;
    EXPECT_EQ(row_cells(list, 1), (Row{"30001", "Volts1", "", "", "30207", "V1 THD%", "", "",
                                       "30391", "ITHD B L2", ""}));
    EXPECT_EQ(row_cells(list, 89), (Row{"30201", "V1-2(Calculated)", "", "", "30385",
                                        "VA Har. B L2", "", "", "30567", "ITHD F L3", ""}));
    EXPECT_EQ(row_cells(list, 90), (Row{"30203", "V2-3(Calculated)", "", "", "30387",
                                        "PF Har. B L2", "", "", "", "", ""}));
    EXPECT_EQ(row_cells(list, 91),
              (Row{"30205", "V3-1(Calculated)", "", "", "30389", "VTHD B L2", "", "", "", "", ""}));
    // Register 30083 sits in the table with "-" as its parameter.
    EXPECT_EQ(list.cell(13, 4), "30233");
    EXPECT_EQ(list.cell(13, 5), "Vrms Fund. L1");
    EXPECT_EQ(list.cell(42, 0), "30083");
    EXPECT_EQ(list.cell(42, 1), "-");
    EXPECT_EQ(list.cell(1, 9), "ITHD B L2");
}

// A register is 30001 plus the entry's offset; odd registers 30001 to 30567 number 284, and taking
// out the 13 gaps leaves the 271 entries.
TEST_F(ReadOnly3xTable, RegistersRunInPairsWithThirteenGaps) {
    std::set<int> shown;
    for (const TableEntry& entry : read_only_3x_table()) shown.insert(30001 + entry.offset);
    const std::set<int> gaps{30093, 30095, 30097, 30099, 30129, 30131, 30137,
                             30139, 30155, 30157, 30159, 30161, 30223};
    std::set<int> expected;
    for (int reg = 30001; reg <= 30567; reg += 2) {
        if (!gaps.contains(reg)) expected.insert(reg);
    }
    EXPECT_EQ(shown, expected);
    // Starting below zero lets a first offset of 0 pass the strictly-increasing check.
    int previous = -2;
    for (const TableEntry& entry : read_only_3x_table()) {
        EXPECT_GT(entry.offset, previous);
        previous = entry.offset;
    }
}

TEST_F(ReadOnly3xTable, HarmonicLabelsFollowPhaseAndBlock) {
    const auto& entries = read_only_3x_table();
    // Looks a register up by its number and gives "absent" when no entry maps to it.
    auto label_of = [&](int reg) {
        for (const TableEntry& entry : entries) {
            if (30001 + entry.offset == reg) return entry.label;
        }
        return std::string("absent");
    };
    EXPECT_EQ(label_of(30247), "ITHD% L1");
    EXPECT_EQ(label_of(30249), "Vrms Har. A L1");
    EXPECT_EQ(label_of(30343), "ITHD F L1");
    EXPECT_EQ(label_of(30345), "Vrms Fund. L2");
    EXPECT_EQ(label_of(30457), "Vrms Fund. L3");
    EXPECT_EQ(label_of(30231), "No of Interrupts");
    EXPECT_EQ(label_of(30225), "I Neutral");
}

TEST_F(ReadOnly3xTable, ColumnsShareTheListWidthByTheirDivisors) {
    const ReportList& list = w.ListView1;
    const double width = list.rect().width;
    EXPECT_DOUBLE_EQ(list.columns()[1].width, width / 6.15);
    // Columns 0 and 3 are compared only to float precision, while column 1 must match width / 6.15
    // exactly.
    EXPECT_FLOAT_EQ(static_cast<float>(list.columns()[0].width), static_cast<float>(width / 15));
    EXPECT_FLOAT_EQ(static_cast<float>(list.columns()[3].width), static_cast<float>(width / 41));
    double total = 0;
    for (const ColumnHeader& column : list.columns()) total += column.width;
    // The columns together take about 98.4% of the list width, not all of it.
    EXPECT_NEAR(total / width, 0.984, 0.001);
}

TEST_F(ReadOnly3xTable, BuildingLeavesMonitoringOff) {
    // The window is built from the fixture's parts but never loaded, and monitoring is switched on
    // first so the test can see `load_3x` switch it off.
    MainWindow unbuilt({loop, loop, dialogs, socket, screen, log_folder, log_folder});
    unbuilt.polling.monitoring_active = true;
    load_3x(unbuilt);
    EXPECT_FALSE(unbuilt.polling.monitoring_active);
    EXPECT_EQ(unbuilt.ListView1.row_count(), 91U);
}

}  // namespace
}  // namespace tarvik
