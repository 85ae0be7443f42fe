/*
 * Checks the three tables that are built in two calls, plus the sag table that is built in one.
 * They are built into a window that was never loaded. The first half makes the 11 columns and rows
 * 1 to 91 and leaves monitoring on. The second half appends the rest and turns monitoring off.
 * When the second half runs alone, it throws `std::out_of_range` before it touches the list or
 * monitoring. The last test checks that each TOD table's column widths follow the list width it
 * was given before its first half ran.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/window_fixture.h"
#include "tables/measurement_tabs.h"
#include "tables/sag_swell_table.h"
#include "tables/shown_tables.h"
#include "tables/tod_summary_table.h"
#include "tables/tod_zonewise_table.h"
#include "tables/user_assigned_register_table.h"

namespace tarvik {
namespace {

// A window that has not been loaded: its lists are empty, sized as start-up sizes them.
class TableBuilds : public testing::WindowFixture {
  protected:
    // Each list takes ListView1's width, since column widths are derived from it, and monitoring
    // starts on so each test can see which call turns it off.
    TableBuilds() : unbuilt({loop, loop, dialogs, socket, screen, log_folder, log_folder}) {
        for (Tab tab :
             {tab_sag_swell, tab_tod_summary, tab_tod_zonewise, tab_user_assigned_register}) {
            measurement_list(unbuilt, tab)->set_width(w.ListView1.rect().width);
        }
        unbuilt.polling.monitoring_active = true;
    }

    MainWindow unbuilt;
};

using Row = std::vector<std::string>;

// One split-built tab: its two build steps, the final row count, the register run it must show and
// the two rows either side of the seam.
struct SplitBuild {
    Tab tab;
    void (*first_half)(MainWindow&);
    void (*second_half)(MainWindow&);
    int rows;
    // Every odd register from first to last but the gaps, in entry order.
    int first_register;
    int last_register;
    std::set<int> gaps;
    // The two rows where the halves meet, sub-items 0 to 10.
    Row row_91;
    Row row_92;
};

// Entry counts against rows × 3: TOD summary has 490 odd registers from 30003 to 30981, which
// leaves group 3 two cells short in 164 rows. Zonewise has 372 registers from 30001 to 30743,
// which fill 124 rows. The user-assigned table has 470 registers from 30001 to 30939, less 20
// gaps, which leaves 450 for 150 rows.
const std::vector<SplitBuild> split_builds{
    {tab_tod_summary,
     load_TOD_SummaryData1,
     load_TOD_SummaryData2,
     164,
     30003,
     30981,
     {},
     {"30183", "Date30 KWh Exp", "", "", "30511", "Date10 KWh Imp Cost", "", "", "30839",
      "Month7 KWh Exp Cost", ""},
     {"30185", "Date31 KWh Exp", "", "", "30513", "Date11 KWh Imp Cost", "", "", "30841",
      "Month8 KWh Exp Cost", ""}},
    {tab_tod_zonewise,
     load_TOD_Zonewise1,
     load_TOD_Zonewise2,
     124,
     30001,
     30743,
     {},
     {"30181", "TZ1 Date8 Cost", "", "", "30429", "TZ5 Date18 Cost", "", "", "30677",
      "TZ3 Date29 Energy", ""},
     {"30183", "TZ2 Date8 Cost", "", "", "30431", "TZ6 Date18 Cost", "", "", "30679",
      "TZ4 Date29 Energy", ""}},
    {tab_user_assigned_register,
     load_uar1,
     load_uar2,
     150,
     30001,
     30939,
     testing::tab7_register_gaps(),
     {"30207", "V1 THD%", "", "", "30509", "W Har. C L3", "", "", "30821", "Overcurrent1 min/hr",
      ""},
     {"30209", "V2 THD%", "", "", "30511", "VAr Har. C L3", "", "", "30823",
      "Overcurrent1 dd/mm/yy", ""}},
};

// Reads sub-items 0 to 10 of one row, with rows counted from 1.
Row row_cells(const ReportList& list, int row) {
    Row cells;
    for (int sub_item = 0; sub_item < 11; ++sub_item) cells.push_back(list.cell(row, sub_item));
    return cells;
}

// The same window serves every tab because each tab has its own list. Monitoring is switched back
// on each time because the previous tab's second half switched it off. An ASSERT failure ends the
// whole test, not only the current tab.
TEST_F(TableBuilds, HalvesMeetAtRow92AndPlaceEveryEntryOnce) {
    for (const SplitBuild& build : split_builds) {
        SCOPED_TRACE("tab " + std::to_string(build.tab));
        const ReportList& list = *measurement_list(unbuilt, build.tab);
        unbuilt.polling.monitoring_active = true;

        build.first_half(unbuilt);
        EXPECT_EQ(list.columns().size(), 11U);
        ASSERT_EQ(list.row_count(), 91U);
        EXPECT_EQ(row_cells(list, 91), build.row_91);
        EXPECT_TRUE(unbuilt.polling.monitoring_active);

        build.second_half(unbuilt);
        ASSERT_EQ(list.row_count(), static_cast<std::size_t>(build.rows));
        // Row 91 is checked again to show the second half appends below it rather than rewriting
        // it.
        EXPECT_EQ(row_cells(list, 91), build.row_91);
        EXPECT_EQ(row_cells(list, 92), build.row_92);
        EXPECT_EQ(testing::register_cells_in_entry_order(list),
                  testing::registers_with_gaps(build.first_register, build.last_register,
                                               build.gaps, build.rows));
        EXPECT_FALSE(unbuilt.polling.monitoring_active);
    }
}

TEST_F(TableBuilds, SecondHalfWithoutTheFirstFailsBeforeStoppingMonitoring) {
    for (const SplitBuild& build : split_builds) {
        SCOPED_TRACE("tab " + std::to_string(build.tab));
        // With no first half the list is still empty, so the second half fails while monitoring is
        // still on and no row has been added.
        EXPECT_THROW(build.second_half(unbuilt), std::out_of_range);
        EXPECT_EQ(measurement_list(unbuilt, build.tab)->row_count(), 0U);
        EXPECT_TRUE(unbuilt.polling.monitoring_active);
    }
}

TEST_F(TableBuilds, SagTableIsBuiltInOneStepThatStopsMonitoring) {
    load_sag(unbuilt);
    // The sag table's 60 rows come from one call, and that call also turns monitoring off.
    EXPECT_EQ(unbuilt.ListView3.row_count(), 60U);
    EXPECT_FALSE(unbuilt.polling.monitoring_active);
}

// Column widths of the two TOD tables at the list widths the tables were designed against.
struct WidthCase {
    Tab tab;
    void (*first_half)(MainWindow&);
    // Set on the list before the first half runs, because the widths are fixed when the columns
    // are made.
    double list_width;
    std::vector<double> widths;
};

TEST_F(TableBuilds, ColumnWidthsFollowTheListWidth) {
    const std::vector<WidthCase> cases{
        {tab_tod_summary,
         load_TOD_SummaryData1,
         884,
         {52, 125.39, 88.4, 17, 52, 121.93, 98.22, 17, 52, 149.83, 98.22}},
        {tab_tod_zonewise,
         load_TOD_Zonewise1,
         615,
         {41, 76.875, 74.10, 15, 41, 76.875, 74.10, 15, 41, 76.875, 74.10}},
    };
    for (const WidthCase& c : cases) {
        SCOPED_TRACE("tab " + std::to_string(c.tab));
        ReportList& list = *measurement_list(unbuilt, c.tab);
        // This overrides the width the constructor set. For example, 884 gives a third column of
        // 88.4 (884 / 10), and 615 gives 76.875 (615 / 8) for the zonewise parameter columns.
        list.set_width(c.list_width);
        c.first_half(unbuilt);
        ASSERT_EQ(list.columns().size(), c.widths.size());
        for (std::size_t k = 0; k < c.widths.size(); ++k) {
            // The message gives the column number counted from 1.
            EXPECT_NEAR(list.columns()[k].width, c.widths[k], 0.005) << "column " << k + 1;
        }
    }
}

}  // namespace
}  // namespace tarvik
