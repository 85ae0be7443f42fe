#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "assignable/mapping_rows.h"
#include "qt_window_fixture.h"
#include "support/meter_sim_process.h"

namespace tarvik {
namespace {

using namespace std::chrono_literals;
using testing::run_events_until;

constexpr int system_current = 3;

// The meter restarts between two presses, as when it is switched off and on: the program sees
// the connection closed and connects afresh for the next request.
class MeterRestart : public testing::QtWindowFixture {
  protected:
    void address(const MeterSimProcess& meter) {
        w.txtHost.set_text("127.0.0.1");
        w.txtPort.set_text(std::to_string(meter.port()));
    }

    // The meter goes away and comes back on the same port; a moment passes, as before a press.
    static void restart(MeterSimProcess& meter) {
        meter.restart();
        pause(300ms);
    }

    static void pause(std::chrono::milliseconds time) {
        run_events_until([] { return false; }, time);
    }

    bool read_setup_parameter() {
        w.Combo1.set_list_index(system_current);
        w.read_select.set_value(true);
        w.SEND.click();
        return run_events_until(
            [&] {
                return w.transaction.text() == "Successful transaction" || !dialogs.shown.empty();
            },
            5s);
    }

    bool read_assignments() {
        w.read.click();
        return run_events_until(
            [&] { return row_selector(w, 1).list_index() != -1 || !dialogs.shown.empty(); }, 5s);
    }

    bool write_assignment() {
        row_check_box(w, 1).set_value(1);
        row_selector(w, 1).set_list_index(3);
        row_check_box(w, 2).set_value(1);
        row_selector(w, 2).set_list_index(4);
        w.write.click();
        return run_events_until(
            [&] { return row_check_box(w, 1).value() == 0 || !dialogs.shown.empty(); }, 5s);
    }

    // A press while the meter is stopped says the meter is lost; once the meter has been back
    // for `back_for`, the first press goes through.
    void press_while_down_then_once_back(MeterSimProcess& meter, const std::function<bool()>& press,
                                         std::chrono::milliseconds back_for) {
        meter.stop();
        pause(300ms);
        ASSERT_TRUE(press());
        ASSERT_EQ(dialogs.shown.size(), 1U);
        EXPECT_EQ(dialogs.shown[0].text, "DEVICE DISCONNECTED");
        dialogs.shown.clear();

        meter.restart();
        pause(back_for);
        ASSERT_TRUE(press()) << "back for " << back_for.count() << " ms";
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown[0].text;
    }
};

TEST_F(MeterRestart, Tab0SendsTheFirstReadAfterTheRestartThrough) {
    MeterSimProcess meter;
    w.SSTab1.set_tab(tab_read_write_4x);
    address(meter);
    ASSERT_TRUE(read_setup_parameter());
    ASSERT_TRUE(dialogs.shown.empty());

    for (int restarts = 1; restarts <= 3; ++restarts) {
        restart(meter);
        ASSERT_TRUE(read_setup_parameter()) << "restart " << restarts;
        EXPECT_EQ(w.transaction.text(), "Successful transaction");
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown[0].text;
    }
}

// The read goes out while the connect to the stopped meter is being refused: the lost meter is
// reported, and Qt is never asked to write into the refused socket (which it warns of). Once the
// meter is back, however long after, the first press goes through.
TEST_F(MeterRestart, Tab0SaysTheMeterIsDownAndTheFirstSendOnceItIsBackGoesThrough) {
    MeterSimProcess meter;
    w.SSTab1.set_tab(tab_read_write_4x);
    address(meter);
    ASSERT_TRUE(read_setup_parameter());

    for (const auto back_for : {500ms, 2000ms}) {
        press_while_down_then_once_back(
            meter, [this] { return read_setup_parameter(); }, back_for);
        EXPECT_EQ(w.transaction.text(), "Successful transaction");
    }
}

TEST_F(MeterRestart, Tab3SaysTheMeterIsDownAndTheFirstReadAndWriteOnceItIsBackGoThrough) {
    MeterSimProcess meter;
    w.SSTab1.set_tab(tab_user_assignable_mapping);
    address(meter);

    const std::function<bool()> presses[] = {[this] { return read_assignments(); },
                                             [this] { return write_assignment(); }};
    for (const auto& press : presses) press_while_down_then_once_back(meter, press, 500ms);
}

// The press comes before the event loop has read the meter's close: the socket still reads as
// connected, and a frame written to it would be lost with the old connection.
TEST_F(MeterRestart, PressesRightAfterARestartGoThrough) {
    MeterSimProcess meter;
    address(meter);
    w.SSTab1.set_tab(tab_read_write_4x);
    ASSERT_TRUE(read_setup_parameter());
    for (int restarts = 1; restarts <= 3; ++restarts) {
        meter.restart();
        ASSERT_TRUE(read_setup_parameter()) << "restart " << restarts;
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown[0].text;
    }

    w.SSTab1.set_tab(tab_user_assignable_mapping);
    ASSERT_TRUE(read_assignments());
    for (int restarts = 1; restarts <= 3; ++restarts) {
        meter.restart();
        ASSERT_TRUE(read_assignments()) << "restart " << restarts;
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown[0].text;
        EXPECT_EQ(row_selector(w, 1).text(), "Volts 1 - 0x0000");

        meter.restart();
        ASSERT_TRUE(write_assignment()) << "restart " << restarts;
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown[0].text;
    }
}

TEST_F(MeterRestart, Tab3ReadsAndWritesAtTheFirstPressAfterTheRestart) {
    MeterSimProcess meter;
    w.SSTab1.set_tab(tab_user_assignable_mapping);
    address(meter);
    ASSERT_TRUE(read_assignments());
    ASSERT_TRUE(dialogs.shown.empty());

    restart(meter);
    ASSERT_TRUE(read_assignments());
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown[0].text;
    EXPECT_EQ(row_selector(w, 1).text(), "Volts 1 - 0x0000");

    restart(meter);
    ASSERT_TRUE(write_assignment());
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown[0].text;
}

}  // namespace
}  // namespace tarvik
