/*
 * End-to-end tests of how the main window handles a meter simulator process that refuses requests
 * with exception codes. Each test starts the simulator with its options, points the window at the
 * simulator's port, and acts through tabs and buttons. It then drives events until a visible
 * effect appears. Checks cover status labels, report cells, recorded warning boxes and scans read
 * back from the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assignable/mapping_rows.h"
#include "qt_window_fixture.h"
#include "support/logged_scans.h"
#include "support/meter_sim_process.h"
#include "support/xls_read_back.h"

namespace tarvik {
namespace {

using namespace std::chrono_literals;
using testing::run_events_until;
using testing::XlsBook;
using testing::XlsRow;

class RefusalsAgainstSimulator : public testing::QtWindowFixture {
  protected:
    void address(const MeterSimProcess& meter) {
        w.txtHost.set_text("127.0.0.1");
        w.txtPort.set_text(std::to_string(meter.port()));
    }
};

// The simulator's word k names offset 2k: word 0 alone names Volts1, and here Sag1 min/hr.
TEST_F(RefusalsAgainstSimulator, Tab7ShowsNoValueBeforeItHasReadTheMetersWords) {
    MeterSimProcess meter({"--assign", "0=0x0244"});
    address(meter);
    w.SSTab1.set_tab(tab_read_only_3x);
    w.SSTab1.set_tab(tab_user_assigned_register);

    const ReportList& tab7 = w.ListView6;
    ASSERT_TRUE(run_events_until([&] { return !tab7.cell(150, 10).empty(); }, 10s))
        << "no relay without CONNECT";
    // The simulator answers each register with its own number, so Volts2 shows 30003, while
    // Volts1, whose word is reassigned, shows "-".
    EXPECT_EQ(tab7.cell(1, 2), "-") << "Volts1";
    EXPECT_EQ(tab7.cell(2, 2), "30003") << "Volts2";
    EXPECT_EQ(tab7.cell(121, 6), "30581") << "Sag1 min/hr";
}

TEST_F(RefusalsAgainstSimulator, ARefusedMappedReadIsShownAndLoggedUnderTheAssignedParameters) {
    // The second option makes the simulator refuse one read with code 0B, the text the label is
    // expected to show.
    MeterSimProcess meter({"--assign", "0=0x0244", "--exception", "4/0x2200:0x0B"});
    w.SSTab1.set_tab(tab_read_only_3x);
    w.SSTab1.set_tab(tab_user_assigned_register);
    address(meter);
    w.cmdConnect.click();

    ASSERT_TRUE(
        run_events_until([&] { return w.ipaddress_check_for_3x.text() == "Exception : 0B"; }, 10s))
        << w.ipaddress_check_for_3x.text();
    EXPECT_TRUE(w.ipaddress_check_for_3x.visible());
    // This gives further scans time to reach the log before it is read back.
    run_events_until([] { return false; }, 1500ms);

    const auto scans =
        testing::scans_reading(testing::disconnect_and_read_log(w), "Exception : 0B");
    ASSERT_FALSE(scans.empty());
    // Volts1 is absent and Sag1 min/hr comes last, because the assignment moved word 0 to that
    // parameter.
    const std::vector<std::string> assigned{
        "Volts2", "Volts3", "Current1", "Current2",     "Current3",     "Watt1",      "Watt2",
        "Watt3",  "VA1",    "VA2",      "VA3",          "VAR1",         "VAR2",       "VAR3",
        "PF1",    "PF2",    "PF3",      "Phase Angle1", "Phase Angle2", "Sag1 min/hr"};
    // Every scan that holds the refusal must name the same assigned parameters, not just the first
    // one.
    for (const auto& scan : scans) EXPECT_EQ(scan, assigned);
}

TEST_F(RefusalsAgainstSimulator, APollRefusedWithAnUnnamedCodeIsShownAndLogged) {
    MeterSimProcess meter({"--exception", "4/0:0x0B"});
    w.SSTab1.set_tab(tab_read_only_3x);
    address(meter);
    w.cmdConnect.click();

    ASSERT_TRUE(
        run_events_until([&] { return w.ipaddress_check_for_3x.text() == "Exception : 0B"; }, 10s))
        << w.ipaddress_check_for_3x.text();
    // A value in a row past the refused block shows that a refusal does not stop polling.
    ASSERT_TRUE(run_events_until([&] { return w.ListView1.cell(21, 2) == "30041"; }, 10s))
        << "polling goes on past the refused block";

    const auto scans =
        testing::scans_reading(testing::disconnect_and_read_log(w), "Exception : 0B");
    ASSERT_FALSE(scans.empty());
    // The refused block is logged under its default parameters, twenty of them from Volts1 to
    // Phase Angle2.
    EXPECT_EQ(scans[0].size(), 20U);
    EXPECT_EQ(scans[0].front(), "Volts1");
    EXPECT_EQ(scans[0].back(), "Phase Angle2");
}

TEST_F(RefusalsAgainstSimulator, Tab0AndTab3ShowEveryCodeTheMeterRefusesWith) {
    MeterSimProcess meter({"--exception", "3/0x06:7", "--exception", "16/0x2200:0x0B"});
    w.SSTab1.set_tab(tab_read_write_4x);
    address(meter);
    // Index 2 is the system voltage parameter.
    w.Combo1.set_list_index(2);
    w.SEND.click();
    EXPECT_TRUE(run_events_until([&] { return w.transaction.text() == "Exception : 07"; }, 5s))
        << w.transaction.text();

    w.SSTab1.set_tab(tab_user_assignable_mapping);
    // Earlier warnings are dropped so that the check below sees only the ones the mapping write
    // causes.
    dialogs.shown.clear();
    // Rows 1 and 2 are ticked and given entries 3 and 4, so WRITE has a mapping to send.
    for (const auto& [row, entry] : {std::pair{1, 3}, std::pair{2, 4}}) {
        row_check_box(w, row).set_value(1);
        row_selector(w, row).set_list_index(entry);
    }
    w.write.click();
    ASSERT_TRUE(run_events_until([&] { return !dialogs.shown.empty(); }, 5s));
    // On the mapping page the refusal shows as a warning box, not in the transaction label.
    EXPECT_EQ(dialogs.shown[0], (testing::ShownWarning{"Exception", "Exception : 0B"}));
}

}  // namespace
}  // namespace tarvik
