/*
 * Drives a simulated meter to check the 13-second watchdog on an outstanding request. When it
 * fires, the status label shows the disconnected text, data_recieve is cleared, failure rows are
 * logged, the socket reconnects and polling moves on. Other cases cover a pending word read,
 * rejected keystrokes and a tab 0 setup read.
 */
#include <gtest/gtest.h>

#include "polling_fixture.h"
#include "transport/send_query.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

// The leading spaces are part of the expected label text, which is compared exactly.
constexpr const char* device_disconnected_status = "        DEVICE DISCONNECTED";

class Watchdog : public testing::PollingFixture {};

TEST_F(Watchdog, AnUnansweredPollFailsAfter13SecondsAndPollingGoesOnWithTheNextBlock) {
    connect_on(tab_sag_swell);
    send_block_unanswered(5);
    const int connects = socket.connects;
    const double log_row = w.log.log_row;

    // 12.9 s of silence leaves the request still awaited; the next 100 ms reaches 13 s and trips
    // the watchdog.
    run_silent_meter(12900);
    EXPECT_FALSE(w.ipaddress_check_for_3x.visible());
    EXPECT_TRUE(w.transport.data_recieve);
    run_silent_meter(100);

    EXPECT_TRUE(w.ipaddress_check_for_3x.visible());
    EXPECT_EQ(w.ipaddress_check_for_3x.text(), device_disconnected_status);
    EXPECT_FALSE(w.transport.data_recieve);
    EXPECT_EQ(w.polling.poll_block_index, 6);
    EXPECT_EQ(w.log.log_row - log_row, 20) << "a failure row for each parameter of the block";
    EXPECT_EQ(socket.connects, connects + 1);

    run_meter(150);
    // Transaction numbering restarts at 1 on the reconnected socket.
    EXPECT_EQ(last_sent(), testing::numbered(testing::read_request(4, 780, 40), 1))
        << "the first request on the new connection";
    EXPECT_FALSE(w.ipaddress_check_for_3x.visible()) << "the next good reply clears the status";
}

TEST_F(Watchdog, ALostAssignmentWordReadDoesNotStopPollingForGood) {
    connect_on(tab_read_only_3x);
    run_silent_meter(60);
    ASSERT_EQ(last_sent(), testing::numbered(testing::read_request(3, 0x2200, 20), 1));
    run_silent_meter(5000);
    EXPECT_TRUE(poll_requests().empty()) << "nothing else goes out while the words are awaited";

    // After 5060 ms only the word read has gone out; by 13060 ms its watchdog has fired and
    // polling resumes.
    run_silent_meter(8000);
    EXPECT_EQ(w.ipaddress_check_for_3x.text(), device_disconnected_status);
    run_meter(3000);
    EXPECT_FALSE(poll_requests().empty());
    EXPECT_GT(cells_reading_their_register(w.ListView1), 0U);
}

TEST_F(Watchdog, ARefusedKeystrokeDoesNotStopTheWatchdogOfAnOutstandingPoll) {
    connect_on(tab_read_only_3x);
    send_block_unanswered(3);
    // Both keys are swallowed and return 0, but Timer4 must keep running so that the pending poll
    // still times out.
    EXPECT_EQ(w.txtHost.key_press('x'), 0);
    EXPECT_EQ(w.txtPort.key_press('.'), 0);
    EXPECT_EQ(w.transaction.text(), "enter value in numeric only (0 to 9)");
    EXPECT_TRUE(w.Timer4.enabled());
    run_silent_meter(13000);
    EXPECT_EQ(w.ipaddress_check_for_3x.text(), device_disconnected_status);
    EXPECT_FALSE(w.transport.data_recieve);
}

TEST_F(Watchdog, OnTab0ATimedOutSetupReadIsReportedAndThePageEnteredAgain) {
    w.txtHost.set_text(meter_address);
    select_tab(tab_read_write_4x);
    w.enter_4x_value.set_text("12");
    w.transport.holding_register_request = true;
    // With this 1300 ms interval, the setup read times out after a single advance of the same
    // length and is reported in a dialog.
    w.Timer4.set_interval(1300);
    w.transport.length = 2;
    send_query(w, 0x46, 2);
    ASSERT_EQ(last_sent(), testing::numbered(testing::read_request(3, 0x46, 2), 1));
    const int connects = socket.connects;

    loop.advance(1300);

    ASSERT_EQ(dialogs.shown.size(), 1U);
    EXPECT_EQ(dialogs.shown[0].caption, "Read/Write (4x) Registers");
    EXPECT_EQ(dialogs.shown[0].text, "DEVICE DISCONNECTED");
    EXPECT_EQ(w.enter_4x_value.text(), "");
    EXPECT_EQ(socket.connects, connects) << "the next press connects itself";
    EXPECT_FALSE(w.Timer4.enabled());
}

}  // namespace
}  // namespace tarvik
