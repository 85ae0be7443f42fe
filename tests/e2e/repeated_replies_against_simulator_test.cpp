/*
 * Checks that replies which come again, come late, or carry transaction identifier zero never put
 * one register's value on another. MeterAgainstSimulator points the window at the simulator,
 * counts tab 1 cells that show their own register number, and performs tab 0 reads and writes. The
 * parameterized suite runs the same tab 1 check under three sets of simulator options and names
 * each case after its arguments.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "qt_window_fixture.h"
#include "support/logged_values.h"
#include "support/meter_sim_process.h"
#include "support/running_saves.h"
#include "support/xls_read_back.h"

namespace tarvik {
namespace {

using namespace std::chrono_literals;
using testing::run_events_until;

// List indices of the parameters in Combo1 on tab 0.
constexpr int system_voltage = 2;
constexpr int system_current = 3;

// The condition never holds, so events run for the whole time and the result is ignored.
void pause(std::chrono::milliseconds time) {
    run_events_until([] { return false; }, time);
}

class MeterAgainstSimulator : public testing::QtWindowFixture {
  protected:
    void address(const MeterSimProcess& meter) {
        w.txtHost.set_text("127.0.0.1");
        w.txtPort.set_text(std::to_string(meter.port()));
    }

    // A cell counts only when its value equals the register number two columns to its left. The
    // simulator answers each register with its own number, so a value from another register's
    // reply would not match.
    int tab1_cells_reading_their_register() const {
        int reading = 0;
        for (int column : {2, 6, 10}) {
            for (int row = 1; row <= static_cast<int>(w.ListView1.row_count()); ++row) {
                const std::string& register_number = w.ListView1.cell(row, column - 2);
                // Blank register cells are skipped so that empty rows are not counted as matches.
                if (!register_number.empty() && w.ListView1.cell(row, column) == register_number) {
                    ++reading;
                }
            }
        }
        return reading;
    }

    // SEND on tab 0 for the parameter; true when the meter confirmed it.
    bool send(int parameter, const std::string& value = "") {
        w.Combo1.set_list_index(parameter);
        // An empty value means a read, whose result lands in enter_4x_value.
        if (value.empty()) {
            w.read_select.set_value(true);
        } else {
            w.write_select.set_value(true);
            w.enter_4x_value.set_text(value);
        }
        w.SEND.click();
        return run_events_until(
            [&] {
                // Any shown box also ends the wait, and then the result is true, so callers check
                // dialogs themselves.
                return w.transaction.text() == "Successful transaction" || !dialogs.shown.empty();
            },
            5s);
    }
};

class RepeatedRepliesAgainstSimulator
    : public MeterAgainstSimulator,
      public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(RepeatedRepliesAgainstSimulator, EveryValueShownAndLoggedIsThatOfItsOwnRegister) {
    MeterSimProcess meter(GetParam());
    w.SSTab1.set_tab(tab_read_only_3x);
    address(meter);
    w.cmdConnect.click();
    const std::filesystem::path log = w.excel_address.text();

    // The count must reach 271 and still be 271 five seconds later, so a late repeated reply that
    // overwrote a cell would show up.
    ASSERT_TRUE(run_events_until([&] { return tab1_cells_reading_their_register() == 271; }, 30s))
        << tab1_cells_reading_their_register() << " cells read their register";
    pause(5s);
    EXPECT_EQ(tab1_cells_reading_their_register(), 271);
    EXPECT_FALSE(w.ipaddress_check_for_3x.visible()) << w.ipaddress_check_for_3x.text();
    w.cmdConnect.click();
    testing::finish_running_saves(w);

    // The log path was taken at connect time, and running saves were finished before it is read.
    const testing::LoggedValues logged = testing::tab1_logged_values(testing::read_xls(log));
    EXPECT_GE(logged.values, 271);
    EXPECT_EQ(logged.wrong, 0) << "of " << logged.values << " values";
    EXPECT_EQ(logged.failures, 0);
}

INSTANTIATE_TEST_SUITE_P(Meters, RepeatedRepliesAgainstSimulator,
                         ::testing::Values(std::vector<std::string>{"--repeat", "300"},
                                           std::vector<std::string>{"--delay-ms", "200", "--repeat",
                                                                    "200"},
                                           std::vector<std::string>{"--zero-transaction-id"}),
                         [](const auto& test) {
                             // The name keeps only letters and digits:
                             // {"--delay-ms","200","--repeat","200"} gives "delayms200repeat200".
                             std::string name;
                             for (const std::string& arg : test.param) {
                                 for (char c : arg) {
                                     if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                                 }
                             }
                             return name;
                         });

// Each reply comes 0.8 s after its request and again 1.2 s after that: the voltage's second reply
// comes 0.4 s into the current's read, 0.4 s before the current's own.
TEST_F(MeterAgainstSimulator, Tab0ShowsTheCurrentsOwnValueThoughTheVoltagesReplyComesAgain) {
    MeterSimProcess meter({"--delay-ms", "800", "--repeat", "1200"});
    w.SSTab1.set_tab(tab_read_write_4x);
    address(meter);
    // The writes come first so that the later reads have known values, 230 and 5.
    ASSERT_TRUE(send(system_voltage, "230"));
    pause(1500ms);
    ASSERT_TRUE(send(system_current, "5"));
    pause(1500ms);

    ASSERT_TRUE(send(system_voltage));
    ASSERT_EQ(w.enter_4x_value.text(), "230");
    pause(800ms);
    ASSERT_TRUE(send(system_current));
    // Reading "5" rather than "230" shows that the voltage's repeated reply was not taken as the
    // current's.
    EXPECT_EQ(w.enter_4x_value.text(), "5");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MeterAgainstSimulator, AMeterThatAnswersWithIdentifierZeroServesTab0) {
    // Every reply carries transaction identifier zero. Reading back the written 5 shows that such
    // replies are still matched to their request.
    MeterSimProcess meter({"--zero-transaction-id"});
    w.SSTab1.set_tab(tab_read_write_4x);
    address(meter);
    ASSERT_TRUE(send(system_current, "5"));
    ASSERT_TRUE(send(system_current));
    EXPECT_EQ(w.enter_4x_value.text(), "5");
}

}  // namespace
}  // namespace tarvik
