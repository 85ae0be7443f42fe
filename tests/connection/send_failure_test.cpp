/*
 * Makes every socket send fail by setting socket.fail_sends and checks how polling copes: the
 * failure is shown and logged, the block is skipped, the socket reconnects about once a second
 * while the meter stays down, and polling resumes once sends work again. A failed assignment-word
 * read after CONNECT also takes down the first block it was holding up. On tab 0, send_query and
 * recover_from_send_failure report the failure in a message box instead.
 */
#include <gtest/gtest.h>

#include "connection/request_failures.h"
#include "polling_fixture.h"
#include "transport/send_query.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

class SendFailure : public testing::PollingFixture {};

TEST_F(SendFailure, AFailedPollIsReportedLoggedSkippedAndTheSocketReconnected) {
    connect_on(tab_read_only_3x);
    // Stops partway through the scan so that the failed tick lands on an ordinary block.
    run_meter(150 * 3 + 60);
    const int index = w.polling.poll_block_index;
    const int connects = socket.connects;
    const double log_row = w.log.log_row;
    const std::size_t sent = socket.sent.size();
    socket.fail_sends = true;

    run_meter(150);

    // Nothing goes out while sends fail.
    EXPECT_EQ(socket.sent.size(), sent);
    EXPECT_EQ(w.ipaddress_check_for_3x.text(), "        DEVICE DISCONNECTED");
    EXPECT_TRUE(w.ipaddress_check_for_3x.visible());
    EXPECT_TRUE(w.transport.send_failed);
    EXPECT_FALSE(w.transport.data_recieve);
    EXPECT_EQ(w.polling.poll_block_index, index + 1) << "one block tried in the tick, not the rest";
    EXPECT_GT(w.log.log_row, log_row);
    EXPECT_EQ(socket.connects, connects + 1);
    EXPECT_FALSE(w.polling.activity_lamp_on);
}

TEST_F(SendFailure, AMeterThatIsDownCostsOneReconnectASecond) {
    connect_on(tab_read_only_3x);
    run_meter(500);
    const int connects = socket.connects;
    socket.fail_sends = true;

    run_meter(3000);

    // 3000 ms of failed sends must cost three or four reconnects, not one per block.
    EXPECT_GE(socket.connects - connects, 3);
    EXPECT_LE(socket.connects - connects, 4);
}

TEST_F(SendFailure, PollingResumesOnceSendsGoOutAgain) {
    connect_on(tab_read_only_3x);
    run_meter(500);
    socket.fail_sends = true;
    run_meter(3000);
    socket.fail_sends = false;

    // 22 ticks of 150 ms leave room for a full scan after recovery.
    run_meter(150 * 22);

    EXPECT_FALSE(w.transport.send_failed);
    EXPECT_FALSE(w.ipaddress_check_for_3x.visible());
    EXPECT_EQ(cells_reading_their_register(w.ListView1), 271U);
}

// The word read goes first after CONNECT: the first block, which it held up, fails with it.
TEST_F(SendFailure, AFailedAssignmentWordReadSkipsTheBlockItHeldUp) {
    connect_on(tab_read_only_3x);
    socket.fail_sends = true;
    const double log_row = w.log.log_row;
    loop.advance(60);
    // Block 1 was held up by the word read, so it is skipped together with it.
    EXPECT_EQ(w.polling.poll_block_index, 2);
    EXPECT_EQ(w.log.log_row, log_row + 5 + 20) << "a scan header and the first block's rows";
    EXPECT_EQ(w.ipaddress_check_for_3x.text(), "        DEVICE DISCONNECTED");
}

TEST_F(SendFailure, OnTab0AMessageBoxReportsItAndThePageIsEnteredAgain) {
    select_tab(tab_read_write_4x);
    w.txtHost.set_text(meter_address);
    dialogs.shown.clear();
    w.transport.holding_register_request = true;
    socket.fail_sends = true;
    const int closes = socket.closes;

    // send_query returns false on failure, and the recovery is then called here directly.
    if (!send_query(w, 0x46, 2)) recover_from_send_failure(w, RequestKind::setup_read);

    ASSERT_EQ(dialogs.shown.size(), 1U);
    EXPECT_EQ(dialogs.shown[0].caption, "Read/Write (4x) Registers");
    EXPECT_EQ(dialogs.shown[0].text, "DEVICE DISCONNECTED");
    EXPECT_GT(socket.closes, closes);
    // The socket is left unconnected, so the next SEND opens a new connection.
    EXPECT_FALSE(w.transport.connection_established) << "the next press connects itself";
    EXPECT_TRUE(w.SEND.enabled());
}

}  // namespace
}  // namespace tarvik
