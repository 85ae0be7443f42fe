/*
 * End-to-end tests of tab 1 polling against a simulated meter process. They cover filling every
 * cell, a meter that stops and comes back, a restart while a block's reply is awaited, and replies
 * that name another unit. The fixture reads ListView1's three value columns, each paired with the
 * register-number column two to its left. The tests then disconnect and read the program's log
 * workbook to check which scans were logged as a lost meter or as a timeout.
 */
#include <gtest/gtest.h>

#include <string>

#include "qt_window_fixture.h"
#include "support/logged_scans.h"
#include "support/meter_sim_process.h"

namespace tarvik {
namespace {

using namespace std::chrono_literals;
using testing::run_events_until;

class PollingAgainstSimulator : public testing::QtWindowFixture {
  protected:
    // Value cells of tab 1 that read the register number beside them, and all value cells.
    std::pair<int, int> tab1_cells() const {
        // reading counts value cells that equal their register number; cells counts every row that
        // has a register number.
        int reading = 0;
        int cells = 0;
        for (int column : {2, 6, 10}) {
            for (int row = 1; row <= static_cast<int>(w.ListView1.row_count()); ++row) {
                const std::string& register_number = w.ListView1.cell(row, column - 2);
                // Rows without a register number count in neither total.
                if (register_number.empty()) continue;
                ++cells;
                if (w.ListView1.cell(row, column) == register_number) ++reading;
            }
        }
        return {reading, cells};
    }
    // 271 is the total the first test expects of tab 1. The check passes only once every one of
    // those cells reads its register.
    bool every_cell_reads_its_register() const { return tab1_cells().first == 271; }

    // Blanking the values means a refill after the restart can only come from new replies, not
    // from values left over.
    void blank_value_cells() {
        for (int column : {2, 6, 10}) {
            for (int row = 1; row <= static_cast<int>(w.ListView1.row_count()); ++row) {
                w.ListView1.set_cell(row, column, "");
            }
        }
    }

    // CONNECT on tab 1 to the simulated meter.
    void connect_on_tab1(const MeterSimProcess& meter) {
        // Tab 1 must be selected before CONNECT so polling runs this tab's blocks.
        w.SSTab1.set_tab(tab_read_only_3x);
        w.txtHost.set_text("127.0.0.1");
        w.txtPort.set_text(std::to_string(meter.port()));
        w.cmdConnect.click();
    }

    bool shows_the_lost_meter() const {
        // Compared exactly, leading spaces included.
        return w.ipaddress_check_for_3x.visible() &&
               w.ipaddress_check_for_3x.text() == "        DEVICE DISCONNECTED";
    }
};

TEST_F(PollingAgainstSimulator, Tab1FillsFromTheMeterAndRecoversWhenTheMeterComesBack) {
    MeterSimProcess meter;
    connect_on_tab1(meter);
    ASSERT_EQ(w.cmdConnect.caption(), "DISCONNECT");

    ASSERT_TRUE(run_events_until([&] { return every_cell_reads_its_register(); }, 20s))
        << tab1_cells().first << " of " << tab1_cells().second << " cells";
    EXPECT_EQ(tab1_cells().second, 271);
    EXPECT_FALSE(w.ipaddress_check_for_3x.visible());

    // Stops the meter at a known point in the scan, once block index 10 is reached.
    ASSERT_TRUE(run_events_until([&] { return w.polling.poll_block_index == 10; }, 10s));
    meter.stop();
    ASSERT_TRUE(run_events_until([&] { return shows_the_lost_meter(); }, 2s));
    EXPECT_EQ(w.cmdConnect.caption(), "DISCONNECT") << "monitoring goes on";
    // Polling goes on for 3 s with the meter down, so some scans are logged while it is lost.
    run_events_until([] { return false; }, 3s);

    // The blank cells must refill after the restart, and within 30 s.
    blank_value_cells();
    meter.restart();
    EXPECT_TRUE(run_events_until([&] { return !w.ipaddress_check_for_3x.visible(); }, 3s))
        << "no reply about a second after the meter came back";
    EXPECT_TRUE(run_events_until(
        [&] { return every_cell_reads_its_register() && !w.ipaddress_check_for_3x.visible(); },
        30s))
        << tab1_cells().first << " cells after the meter came back";

    // Each poll sent while the meter was down went nowhere: none of them waited for a reply.
    const testing::XlsBook book = testing::disconnect_and_read_log(w);
    // Scans made while the meter was down are logged as a lost meter, and none as a missing reply.
    EXPECT_FALSE(testing::scans_reading(book, "DEVICE DISCONNECTED").empty());
    EXPECT_TRUE(testing::scans_reading(book, "TIMEOUT ENCOUNTERED").empty());
}

// The meter restarts while block 2 awaits its reply (the meter drops that block's requests): the
// block is said and logged as a lost meter at once, not as a missing reply 13 s later, and polling
// goes on over a new connection.
TEST_F(PollingAgainstSimulator, AMeterRestartedWithAPollAwaitedIsSaidAndLoggedAtOnce) {
    MeterSimProcess meter({"--drop", "4/40"});
    connect_on_tab1(meter);
    ASSERT_TRUE(run_events_until(
        [&] {
            // The transport's outstanding request shows what is awaited. The wait ends once a poll
            // of block 2 is pending.
            const OutstandingRequest& awaited = w.transport.outstanding;
            return awaited.kind == RequestKind::poll_block && awaited.block == 2;
        },
        10s));

    meter.restart();
    EXPECT_TRUE(run_events_until([&] { return shows_the_lost_meter(); }, 2s));
    // Row 41 column 2 reading its register number means block 3's reply has arrived over the new
    // connection.
    EXPECT_TRUE(run_events_until([&] { return w.ListView1.cell(41, 2) == "30081"; }, 5s))
        << "block 3 is polled next";

    const testing::XlsBook book = testing::disconnect_and_read_log(w);
    const auto lost = testing::scans_reading(book, "DEVICE DISCONNECTED");
    // Exactly one scan is logged as lost. It holds 20 entries, from "Phase Angle3" to "VArh
    // Export", which are block 2's rows.
    ASSERT_EQ(lost.size(), 1U);
    ASSERT_EQ(lost[0].size(), 20U);
    EXPECT_EQ(lost[0].front(), "Phase Angle3");
    EXPECT_EQ(lost[0].back(), "VArh Export");
    EXPECT_TRUE(testing::scans_reading(book, "TIMEOUT ENCOUNTERED").empty());
}

TEST_F(PollingAgainstSimulator, AGatewaysAnswersForAnotherUnitFillNothing) {
    // The simulator is started so that its replies name unit 7.
    MeterSimProcess meter({"--reply-unit", "7"});
    connect_on_tab1(meter);

    ASSERT_TRUE(run_events_until(
        [&] { return w.ipaddress_check_for_3x.text() == "        INVALID REPLY FROM DEVICE"; },
        20s));
    // Reaching block index 4 shows that polling moves on after each refused reply.
    ASSERT_TRUE(run_events_until([&] { return w.polling.poll_block_index >= 4; }, 20s))
        << "polling goes on past the refused replies";
    EXPECT_EQ(tab1_cells().first, 0);
    // The first 91 rows of value column 2 must all stay empty.
    for (int row = 1; row <= 91; ++row) EXPECT_EQ(w.ListView1.cell(row, 2), "") << row;
}

}  // namespace
}  // namespace tarvik
