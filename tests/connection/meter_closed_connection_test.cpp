/*
 * Plays a meter that closes the TCP connection and checks that each user of the link reconnects on
 * its next request. These are SEND on tab 0, READ and WRITE on tab 3, and polling on the 3x tab;
 * each must number its first request afresh as transaction 1 and raise no dialog. answer_requests
 * answers every frame in socket.sent not yet answered, in order, so the tests call it after each
 * press. A poll awaited when the close comes is not failed by the close but left to its 13 s
 * watchdog.
 */
#include <gtest/gtest.h>

#include "assignable/mapping_rows.h"
#include "polling_fixture.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::Frame;

// The list index picked in Combo1 before SEND.
constexpr int system_current = 3;

// The meter closes the connection (it restarts, say) while the window is open.
class MeterClosedConnection : public testing::PollingFixture {
  protected:
    // Answers as a meter: assignment word k names offset 2k, a write is echoed, the other reads
    // as meter_reply does.
    void answer_requests() {
        while (answered < socket.sent.size()) {
            const Frame request = socket.sent[answered++];
            // The start address is taken from bytes 8 and 9, high byte first, after the 7-byte
            // Modbus/TCP header and the function code at byte 7.
            const int start = request[8] << 8 | request[9];
            // A function 0x10 write is answered with an echo of its start and count, bytes 8 to
            // 11.
            if (request[7] == 0x10) {
                socket.deliver(
                    testing::answering(request, testing::modbus_frame({0x10, request[8], request[9],
                                                                       request[10], request[11]})));
            } else if (request[7] == 3 && start == 0x2200) {
                std::vector<std::uint8_t> words;
                for (int k = 0; k < 20; ++k)
                    words.insert(words.end(), {0, static_cast<std::uint8_t>(2 * k)});
                socket.deliver(testing::answering(request, testing::read_reply(3, words)));
            } else {
                // Every other request gets the fixture's meter_reply.
                socket.deliver(testing::meter_reply(request));
            }
        }
    }

    // The press goes out on a new connection and its answer is taken.
    void expect_sent_on_a_new_connection(int connects_before) {
        // Exactly one new connect, made by the press itself.
        EXPECT_EQ(socket.connects, connects_before + 1);
        ASSERT_LT(answered, socket.sent.size()) << "nothing was sent";
        // The first unanswered request carries transaction id 1, because the new connection
        // restarts numbering.
        EXPECT_EQ(testing::transaction_id_of(socket.sent[answered]), 1) << "numbered afresh";
        answer_requests();
        // gtest streams the message only on failure, when shown is not empty.
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown[0].text;
    }
};

TEST_F(MeterClosedConnection, Tab0TheNextSendConnectsFirstAndGoesThrough) {
    w.txtHost.set_text(meter_address);
    select_tab(tab_read_write_4x);
    w.Combo1.set_list_index(system_current);
    w.SEND.click();
    answer_requests();
    ASSERT_EQ(w.transaction.text(), "Successful transaction");

    socket.close_from_meter();
    // The count is taken after the close, so the second SEND must add exactly one connect.
    const int connects = socket.connects;
    w.SEND.click();

    expect_sent_on_a_new_connection(connects);
    EXPECT_EQ(w.transaction.text(), "Successful transaction");
}

TEST_F(MeterClosedConnection, Tab3TheNextReadAndTheNextWriteConnectFirstAndGoThrough) {
    w.txtHost.set_text(meter_address);
    select_tab(tab_user_assignable_mapping);
    w.read.click();
    answer_requests();
    ASSERT_EQ(row_selector(w, 2).text(), "Volts 2 - 0x0002");

    socket.close_from_meter();
    int connects = socket.connects;
    w.read.click();
    expect_sent_on_a_new_connection(connects);
    EXPECT_EQ(row_selector(w, 2).text(), "Volts 2 - 0x0002");

    socket.close_from_meter();
    connects = socket.connects;
    // Ticks and new picks on rows 1 and 2 give WRITE assignments to send.
    row_check_box(w, 1).set_value(1);
    row_selector(w, 1).set_list_index(3);
    row_check_box(w, 2).set_value(1);
    row_selector(w, 2).set_list_index(4);
    w.write.click();
    expect_sent_on_a_new_connection(connects);
    EXPECT_EQ(row_check_box(w, 1).value(), 0) << "the echo confirmed the write";
}

TEST_F(MeterClosedConnection, PollingConnectsAfreshWithoutAFailure) {
    connect_on(tab_read_only_3x);
    run_meter(1000);
    ASSERT_FALSE(w.transport.data_recieve);
    // The log row before the close; a higher value afterwards shows that logging carried on.
    const double log_row = w.log.log_row;

    socket.close_from_meter();
    run_meter(3000);

    // A close with nothing awaited is no failure, so the status line stays hidden; its text is
    // streamed if it shows.
    EXPECT_FALSE(w.ipaddress_check_for_3x.visible()) << w.ipaddress_check_for_3x.text();
    EXPECT_EQ(cells_reading_their_register(w.ListView1), 271U);
    EXPECT_GT(w.log.log_row, log_row);
    // send_failed stays false, because the polls after the close went out on the new connection.
    EXPECT_FALSE(w.transport.send_failed);
}

// A missing reply is the watchdog's to report: the closed connection does not fail the poll
// awaited, whose reply is reported missing after the usual 13 s.
TEST_F(MeterClosedConnection, APollAwaitedStaysAwaitedUntilItsWatchdog) {
    connect_on(tab_read_only_3x);
    // Block 3 is sent and left unanswered, so the close comes while its reply is awaited.
    send_block_unanswered(3);
    const std::size_t sent = socket.sent.size();
    const int connects = socket.connects;

    socket.close_from_meter();
    // 12 s stays short of the 13 s watchdog, so no failure shows yet.
    run_silent_meter(12'000);
    EXPECT_EQ(socket.connects, connects + 1) << "the next tick connects afresh";
    EXPECT_EQ(socket.sent.size(), sent) << "nothing else goes out while the poll is awaited";
    EXPECT_FALSE(w.ipaddress_check_for_3x.visible());

    // One more second crosses 13 s, and the watchdog reports the missing reply.
    run_silent_meter(1000);
    EXPECT_EQ(w.ipaddress_check_for_3x.text(), "        DEVICE DISCONNECTED");
    run_meter(500);
    // Block 3 is not asked again after its watchdog.
    EXPECT_EQ(w.ListView1.cell(47, 2), "30101") << "block 4 is polled next";
}

}  // namespace
}  // namespace tarvik
