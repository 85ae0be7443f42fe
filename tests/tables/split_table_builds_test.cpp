#include <gtest/gtest.h>

#include <stdexcept>

#include "support/window_fixture.h"
#include "tables/measurement_tabs.h"
#include "tables/sag_swell_table.h"
#include "tables/tod_summary_table.h"
#include "tables/tod_zonewise_table.h"
#include "tables/user_assigned_register_table.h"

namespace tarvik {
namespace {

// A window that has not been loaded: its lists are empty, sized as start-up sizes them.
class TableBuilds : public testing::WindowFixture {
  protected:
    TableBuilds() : unbuilt({loop, loop, dialogs, socket, screen, log_folder, log_folder}) {
        for (Tab tab :
             {tab_sag_swell, tab_tod_summary, tab_tod_zonewise, tab_user_assigned_register}) {
            measurement_list(unbuilt, tab)->set_width(w.ListView1.rect().width);
        }
        unbuilt.polling.monitoring_active = true;
    }

    MainWindow unbuilt;
};

struct SplitBuild {
    Tab tab;
    void (*first_half)(MainWindow&);
    void (*second_half)(MainWindow&);
    int rows;
};

const std::vector<SplitBuild> split_builds{
    {tab_tod_summary, load_TOD_SummaryData1, load_TOD_SummaryData2, 164},
    {tab_tod_zonewise, load_TOD_Zonewise1, load_TOD_Zonewise2, 124},
    {tab_user_assigned_register, load_uar1, load_uar2, 150},
};

TEST_F(TableBuilds, HalvesJoinAtRow92IntoTheTableStartUpBuilds) {
    for (const SplitBuild& build : split_builds) {
        SCOPED_TRACE("tab " + std::to_string(build.tab));
        const ReportList& list = *measurement_list(unbuilt, build.tab);
        unbuilt.polling.monitoring_active = true;

        build.first_half(unbuilt);
        EXPECT_EQ(list.columns().size(), 11U);
        EXPECT_EQ(list.row_count(), 91U);
        EXPECT_TRUE(unbuilt.polling.monitoring_active);

        build.second_half(unbuilt);
        EXPECT_EQ(list.row_count(), static_cast<std::size_t>(build.rows));
        EXPECT_FALSE(unbuilt.polling.monitoring_active);

        const ReportList& started = *measurement_list(w, build.tab);
        for (int row = 1; row <= build.rows; ++row) {
            for (int sub_item = 0; sub_item < 11; ++sub_item) {
                ASSERT_EQ(list.cell(row, sub_item), started.cell(row, sub_item))
                    << "row " << row << " sub-item " << sub_item;
            }
        }
    }
}

TEST_F(TableBuilds, SecondHalfWithoutTheFirstFailsBeforeStoppingMonitoring) {
    for (const SplitBuild& build : split_builds) {
        SCOPED_TRACE("tab " + std::to_string(build.tab));
        EXPECT_THROW(build.second_half(unbuilt), std::out_of_range);
        EXPECT_EQ(measurement_list(unbuilt, build.tab)->row_count(), 0U);
        EXPECT_TRUE(unbuilt.polling.monitoring_active);
    }
}

TEST_F(TableBuilds, SagTableIsBuiltInOneStepThatStopsMonitoring) {
    load_sag(unbuilt);
    EXPECT_EQ(unbuilt.ListView3.row_count(), 60U);
    EXPECT_FALSE(unbuilt.polling.monitoring_active);
}

// Column widths of the two TOD tables at the list widths the tables were designed against.
struct WidthCase {
    Tab tab;
    void (*first_half)(MainWindow&);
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
        list.set_width(c.list_width);
        c.first_half(unbuilt);
        ASSERT_EQ(list.columns().size(), c.widths.size());
        for (std::size_t k = 0; k < c.widths.size(); ++k) {
            EXPECT_NEAR(list.columns()[k].width, c.widths[k], 0.005) << "column " << k + 1;
        }
    }
}

}  // namespace
}  // namespace tarvik
