/*
 * Parameterised end-to-end test of the measurement tabs against a simulated meter process. Each
 * case puts the window on its tab, connects over TCP and waits until one poll scan of that tab's
 * block table has wrapped. It then checks each value cell against the register number two columns
 * to its left: the cell must read that number, or be empty where there is none. The count of
 * reading cells and the empty third-group rows are compared with the case.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "connection/poll_block_tables.h"
#include "qt_window_fixture.h"
#include "support/meter_sim_process.h"
#include "tables/measurement_tabs.h"
#include "tables/parameter_table.h"

namespace tarvik {
namespace {

using namespace std::chrono_literals;
using testing::run_events_until;

// One case. value_cells is the count check_value_cells must return after one scan.
// rows_without_third_group lists rows whose columns 8, 9 and 10 must stay empty.
struct MeasurementTab {
    int tab;
    // Tab 7 is where the window opens, in normal polling; clicking its caption would select the
    // mapped mode instead.
    bool select_by_click;
    std::size_t value_cells;
    std::vector<int> rows_without_third_group;
};

// Lets gtest name a case as "tab N" in failure output rather than printing the struct's raw bytes.
void PrintTo(const MeasurementTab& measurement_tab, std::ostream* out) {
    *out << "tab " << measurement_tab.tab;
}

class MeasurementTabAgainstSimulator : public testing::QtWindowFixture,
                                       public ::testing::WithParamInterface<MeasurementTab> {
  protected:
    // Dereferenced without a check, so measurement_list must return a list for every tab
    // instantiated below.
    const ReportList& list() { return *measurement_list(w, GetParam().tab); }

    // Rows are 1-based and run through row_count inclusive.
    std::size_t filled_value_cells() {
        std::size_t filled = 0;
        for (int row = 1; row <= static_cast<int>(list().row_count()); ++row) {
            for (int column : value_columns) filled += list().cell(row, column).empty() ? 0 : 1;
        }
        return filled;
    }

    // Every value cell beside a register number reads that number; the others stay empty.
    // Returns how many read their register.
    std::size_t check_value_cells() {
        std::size_t reading = 0;
        for (int row = 1; row <= static_cast<int>(list().row_count()); ++row) {
            for (int column : value_columns) {
                // Each value column pairs with the register-number column two to its left.
                const std::string& register_number = list().cell(row, column - 2);
                const std::string& value = list().cell(row, column);
                // A value with no register number beside it is a fault in its own right, reported
                // through EXPECT_EQ.
                if (register_number.empty()) {
                    EXPECT_EQ(value, "") << "row " << row << " column " << column;
                } else if (value == register_number) {
                    ++reading;
                } else {
                    ADD_FAILURE() << "row " << row << " column " << column << " reads '" << value
                                  << "' beside " << register_number;
                }
            }
        }
        return reading;
    }
};

TEST_P(MeasurementTabAgainstSimulator, OneScanFillsEveryValueCellWithItsRegisterNumber) {
    const MeasurementTab& measurement_tab = GetParam();
    MeterSimProcess meter;
    // The following assert checks the tab whichever way it was reached.
    if (measurement_tab.select_by_click) w.SSTab1.set_tab(measurement_tab.tab);
    ASSERT_EQ(w.SSTab1.tab(), measurement_tab.tab);
    ASSERT_TRUE(w.polling.normal_data_mode);
    // A zero baseline shows that any value found later came from the scan.
    ASSERT_EQ(filled_value_cells(), 0U) << "nothing is shown before the first scan";

    w.txtHost.set_text("127.0.0.1");
    w.txtPort.set_text(std::to_string(meter.port()));
    w.cmdConnect.click();
    ASSERT_EQ(w.cmdConnect.caption(), "DISCONNECT");

    // The index passes the last block once its reply is in, and stays there for the idle tick.
    const int scan_end = poll_block_table(measurement_tab.tab)->wrap_index();
    // Waits up to 20 s. The message reports the block index the scan was left at.
    ASSERT_TRUE(run_events_until([&] { return w.polling.poll_block_index == scan_end; }, 20s))
        << "the scan stopped at block " << w.polling.poll_block_index;

    EXPECT_EQ(check_value_cells(), measurement_tab.value_cells);
    // For example, the tod summary case requires columns 8 to 10 of rows 163 and 164 to be empty.
    for (int row : measurement_tab.rows_without_third_group) {
        for (int column : {8, 9, 10}) {
            EXPECT_EQ(list().cell(row, column), "") << "row " << row << " column " << column;
        }
    }
    // A hidden 3x status label means no error was shown during the scan.
    EXPECT_FALSE(w.ipaddress_check_for_3x.visible()) << w.ipaddress_check_for_3x.text();
}

INSTANTIATE_TEST_SUITE_P(MeasurementTabs, MeasurementTabAgainstSimulator,
                         ::testing::Values(MeasurementTab{tab_sag_swell, true, 180, {}},
                                           MeasurementTab{tab_tod_summary, true, 490, {163, 164}},
                                           MeasurementTab{tab_tod_zonewise, true, 372, {}},
                                           MeasurementTab{
                                               tab_user_assigned_register, false, 450, {}}));

}  // namespace
}  // namespace tarvik
