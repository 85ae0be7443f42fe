/*
 * Runs the window against a meter simulator process over loopback. The tests cover tab 7's table
 * of mapped values, including meters that close connections after replies or drop requests, and
 * check the values shown and the log read back after disconnecting. They also cover tab 7
 * re-reading assignment words that a second Modbus master changed, and tab 3 assignment writes
 * being read back or refused with an exception box. The fixture's helpers point the window at the
 * simulator's port and tick rows on tab 3.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "assignable/mapping_rows.h"
#include "qt_window_fixture.h"
#include "support/logged_scans.h"
#include "support/meter_sim_process.h"
#include "support/raw_modbus_client.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using namespace std::chrono_literals;
using testing::run_events_until;

class MappingAgainstSimulator : public testing::QtWindowFixture {
  protected:
    // Host and port are typed into the window's fields, the port taken from the simulator that was
    // started.
    void address(const MeterSimProcess& meter) {
        w.txtHost.set_text("127.0.0.1");
        w.txtPort.set_text(std::to_string(meter.port()));
    }

    void tick_and_choose(int row, int entry) {
        row_check_box(w, row).set_value(1);
        row_selector(w, row).set_list_index(entry);
    }

    // Checks all twenty rows; a write the meter confirms leaves none ticked, which is what the
    // write test waits for.
    bool any_row_ticked() {
        for (int row = 1; row <= 20; ++row) {
            if (row_check_box(w, row).value() != 0) return true;
        }
        return false;
    }
};

// Word 0 names Volts1 and word 1 Sag1 min/hr; the others name Volts1 again.
std::vector<std::string> two_parameters_assigned() {
    std::vector<std::string> args{"--assign", "0=0x0000", "--assign", "1=0x0244"};
    // Words 2 through 19 are given explicitly, so every one of the 20 words is fixed.
    for (int word = 2; word < 20; ++word) {
        args.insert(args.end(), {"--assign", std::to_string(word) + "=0"});
    }
    return args;
}

TEST_F(MappingAgainstSimulator, Tab7ShowsEachMappedValueBesideItsParameter) {
    MeterSimProcess meter(two_parameters_assigned());
    w.SSTab1.set_tab(tab_read_only_3x);
    w.SSTab1.set_tab(tab_user_assigned_register);
    address(meter);
    w.cmdConnect.click();

    const ReportList& tab7 = w.ListView6;
    // A dash in row 150, column 10 means the table has been filled down to its last cell; up to 20
    // s is allowed.
    ASSERT_TRUE(run_events_until([&] { return tab7.cell(150, 10) == "-"; }, 20s))
        << "no relay reached tab 7";

    EXPECT_EQ(tab7.cell(1, 1), "Volts1");
    EXPECT_EQ(tab7.cell(1, 2), "30001");
    EXPECT_EQ(tab7.cell(121, 5), "Sag1 min/hr");
    EXPECT_EQ(tab7.cell(121, 6), "30581");
    // The three columns over 150 rows give 450 cells, and 448 dashes means exactly two hold a
    // register: 30001 and 30581.
    int dashes = 0;
    for (int row = 1; row <= 150; ++row) {
        for (int column : {2, 6, 10}) dashes += tab7.cell(row, column) == "-" ? 1 : 0;
    }
    EXPECT_EQ(dashes, 448);
}

struct ClosingMeter {
    const char* name;
    // Passed as the simulator's --close-after argument.
    const char* closes_after;  // the requests after whose answer it closes the connection
};

void PrintTo(const ClosingMeter& meter, std::ostream* out) {
    *out << meter.name;
}

class Tab7AgainstAMeterThatCloses : public MappingAgainstSimulator,
                                    public ::testing::WithParamInterface<ClosingMeter> {};

// Some meters and gateways close the connection once they have answered: each request then
// goes out on a new connection, and every cycle's values are shown and logged.
TEST_P(Tab7AgainstAMeterThatCloses, ShowsAndLogsEveryCycleWithoutAFailure) {
    std::vector<std::string> args = two_parameters_assigned();
    args.insert(args.end(), {"--close-after", GetParam().closes_after});
    MeterSimProcess meter(args);
    w.SSTab1.set_tab(tab_read_only_3x);
    w.SSTab1.set_tab(tab_user_assigned_register);
    address(meter);
    w.cmdConnect.click();
    // At one cycle every 2 s, 6 s of monitoring must log at least 3 cycles.
    constexpr auto monitored = 6s;
    run_events_until([] { return false; }, monitored);

    EXPECT_EQ(w.ListView6.cell(1, 2), "30001") << "Volts1";
    EXPECT_EQ(w.ListView6.cell(121, 6), "30581") << "Sag1 min/hr";
    const testing::XlsBook book = testing::disconnect_and_read_log(w);
    const int cycles = testing::rows_reading(book, "Volts1", "30001");
    EXPECT_GE(cycles, monitored / 2s) << "at least one cycle every 2 s";
    // Every logged cycle holds both mapped values, so none is logged half-filled.
    EXPECT_EQ(testing::rows_reading(book, "Sag1 min/hr", "30581"), cycles);
    for (const char* failure :
         {"DEVICE DISCONNECTED", "TIMEOUT ENCOUNTERED", "INVALID REPLY FROM DEVICE"}) {
        EXPECT_TRUE(testing::scans_reading(book, failure).empty()) << failure;
    }
}

INSTANTIATE_TEST_SUITE_P(Meters, Tab7AgainstAMeterThatCloses,
                         ::testing::Values(ClosingMeter{"AtOnceAfterTheValues", "4/0x2200"},
                                           ClosingMeter{"20msAfterTheValues", "4/0x2200=20"},
                                           ClosingMeter{"AfterTheWordsAndAfterTheValues",
                                                        "0x2200"}),
                         [](const auto& test) { return std::string(test.param.name); });

// A meter that closes after every reply and leaves every tenth request unanswered: the requests
// alternate, so every fifth cycle loses its mapped read. Each lost request is one failure scan,
// and the cycles between are shown and logged whole.
TEST_F(MappingAgainstSimulator, Tab7AgainstAMeterThatClosesAndLosesRequestsLogsOneFailureEach) {
    std::vector<std::string> args = two_parameters_assigned();
    // Closes after each reply to the 0x2200 request and leaves every tenth request unanswered.
    args.insert(args.end(), {"--close-after", "0x2200", "--drop-every", "10"});
    MeterSimProcess meter(args);
    w.SSTab1.set_tab(tab_read_only_3x);
    w.SSTab1.set_tab(tab_user_assigned_register);
    address(meter);
    w.cmdConnect.click();
    run_events_until([] { return false; }, 33s);

    const testing::XlsBook book = testing::disconnect_and_read_log(w);
    const int cycles = testing::rows_reading(book, "Volts1", "30001");
    EXPECT_EQ(testing::rows_reading(book, "Sag1 min/hr", "30581"), cycles);
    const auto lost = static_cast<int>(testing::scans_reading(book, "TIMEOUT ENCOUNTERED").size());
    EXPECT_GE(lost, 1);
    // The last request lost may not have failed yet.
    EXPECT_GE(cycles, 4 * lost);
    // Each lost request is followed by four whole cycles; for example, 3 lost means 12 to 16
    // cycles.
    EXPECT_LE(cycles, 4 * lost + 4);
    for (const char* failure : {"DEVICE DISCONNECTED", "INVALID REPLY FROM DEVICE"}) {
        EXPECT_TRUE(testing::scans_reading(book, failure).empty()) << failure;
    }
}

// The simulator's word k names offset 2k: word 0 names Volts1 until another master changes it.
TEST_F(MappingAgainstSimulator, Tab7ReadsTheWordsAgainThatAnotherMasterChangedAfterRead) {
    // Two clients, so the raw client below can connect while the window still holds its
    // connection.
    MeterSimProcess meter({"--clients", "2"});
    w.SSTab1.set_tab(tab_user_assignable_mapping);
    address(meter);
    w.read.click();
    ASSERT_TRUE(run_events_until([&] { return row_selector(w, 1).list_index() != -1; }, 5s));
    ASSERT_EQ(row_selector(w, 1).text(), "Volts 1 - 0x0000");

    RawModbusClient other_master(meter.port());
    // 0x10 is Modbus's write-multiple-registers function; a reply starting with it is the
    // simulator's echo of a successful write.
    const auto echo = other_master.exchange(write_request(0x2200, {0x000C, 0x0002}));
    ASSERT_TRUE(echo.has_value() && echo->at(0) == 0x10) << "the words were not changed";
    // Leaving tab 7 and entering it again, with no CONNECT press, must start a relay that reads
    // the words again.
    w.SSTab1.set_tab(tab_read_only_3x);
    w.SSTab1.set_tab(tab_user_assigned_register);

    const ReportList& tab7 = w.ListView6;
    ASSERT_TRUE(run_events_until([&] { return !tab7.cell(150, 10).empty(); }, 10s))
        << "no relay without CONNECT";
    // Gives a further relay time to run after the table first filled.
    run_events_until([] { return false; }, 1500ms);
    // Word 0 no longer names Volts1, so its row shows a dash and Watt1 at row 7 shows 30013.
    EXPECT_EQ(tab7.cell(1, 2), "-") << "Volts1";
    EXPECT_EQ(tab7.cell(7, 1), "Watt1");
    EXPECT_EQ(tab7.cell(7, 2), "30013");
}

TEST_F(MappingAgainstSimulator, AssignmentsWrittenOnTab3AreReadBack) {
    MeterSimProcess meter;
    w.SSTab1.set_tab(tab_user_assignable_mapping);
    address(meter);
    tick_and_choose(1, 3);
    // Row 1 gets entry 3 and row 2 gets entry 270; the read-back below shows them as Current 1 and
    // Sag1 min/hr.
    tick_and_choose(2, 270);

    w.write.click();
    ASSERT_TRUE(run_events_until([&] { return !any_row_ticked(); }, 5s))
        << "the write was not confirmed";
    EXPECT_TRUE(dialogs.shown.empty());

    w.read.click();
    ASSERT_TRUE(run_events_until([&] { return row_selector(w, 1).list_index() != -1; }, 5s));
    EXPECT_EQ(row_selector(w, 1).text(), "Current 1 - 0x0006");
    EXPECT_EQ(row_selector(w, 2).text(), "Sag1 min/hr - 0x0244");
    // The words not written keep the simulator's own: word k names offset 2k.
    EXPECT_EQ(row_selector(w, 3).text(), "Volts 3 - 0x0004");
    EXPECT_EQ(row_selector(w, 20).text(), "Phase Angle 2 - 0x0026");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MappingAgainstSimulator, AWriteTheMeterRefusesIsShownAndKeepsTheRows) {
    // The simulator answers function 16 at 0x2200 with exception 2, which is the code the expected
    // message box shows.
    MeterSimProcess meter({"--exception", "16/0x2200:2"});
    w.SSTab1.set_tab(tab_user_assignable_mapping);
    address(meter);
    tick_and_choose(1, 3);
    tick_and_choose(2, 4);

    w.write.click();
    ASSERT_TRUE(run_events_until([&] { return !dialogs.shown.empty(); }, 5s));
    EXPECT_EQ(dialogs.shown[0].caption, "Exception");
    EXPECT_EQ(dialogs.shown[0].text, "Exception : 02 Illegal Data Address");
    // A refused write leaves the rows ticked, so the user can press WRITE again.
    EXPECT_TRUE(any_row_ticked());
}

}  // namespace
}  // namespace tarvik
