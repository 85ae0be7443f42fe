/*
 * Delivers a malformed or foreign reply while block 2 of tab 1 is awaited and checks that the poll
 * fails cleanly: no cell of rows 21 to 40 is written, the invalid-reply status shows, block 2 is
 * skipped, 20 failure rows are logged and the socket reconnects, after which block 3 is polled.
 * Each BadReply can carry the awaited request's identifier through answering, or keep its own when
 * echoes_request is false. Two more tests check that a reply with nothing awaited changes nothing,
 * and that a late reply after a reconnect does not fill the next block of the same size.
 */
#include <gtest/gtest.h>

#include "polling_fixture.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::Frame;
using testing::modbus_frame;
using testing::read_reply;

// The leading spaces are part of the status text as compared.
constexpr const char* invalid_reply_status = "        INVALID REPLY FROM DEVICE";

struct BadReply {
    const char* name;
    Frame reply;
    // Sent with the transaction identifier of the request awaited.
    bool echoes_request = true;
};

void PrintTo(const BadReply& reply, std::ostream* out) {
    *out << reply.name;
}

// A valid reply to a read of 40 input registers at address 40, the shape of block 2.
Frame forty_register_reply() {
    return testing::meter_reply(testing::read_request(4, 40, 40));
}

// Byte 6 is the Modbus TCP unit identifier.
Frame from_unit(Frame frame, std::uint8_t unit) {
    frame[6] = unit;
    return frame;
}

// `frame` whose byte count says `count`, whatever data it carries.
Frame saying_byte_count(Frame frame, std::uint8_t count) {
    // Byte 8 is the read reply's byte count, which follows the function code.
    frame[8] = count;
    return frame;
}

// 80 bytes is exactly the data that a 40-register block expects; the fill value only needs to
// differ from any register number.
Frame data_bytes(std::size_t count) {
    return Frame(count, 0x41);
}

// Block 2 of tab 1 (40 registers, rows 21 to 40) is outstanding when each of these arrives.
std::vector<BadReply> bad_replies() {
    // 76 and 84 are one float (4 bytes) short of and beyond the 80 bytes that block 2 needs.
    return {
        {"ShortByteCount", read_reply(4, data_bytes(76))},
        {"LongByteCount", read_reply(4, data_bytes(84))},
        {"ByteCountBelowTheDataCarried", saying_byte_count(read_reply(4, data_bytes(80)), 76)},
        {"ByteCountAboveTheDataCarried", saying_byte_count(read_reply(4, data_bytes(80)), 84)},
        {"ForeignFunction", read_reply(3, data_bytes(80))},
        {"FunctionCode0x80", modbus_frame({0x80, 0x02})},
        {"ExceptionOfAnotherFunction", modbus_frame({0x83, 0x02})},
        {"ExceptionWithTrailingBytes", modbus_frame({0x84, 0x02, 0x00})},
        {"AnIdentifierNeverSent", testing::numbered(forty_register_reply(), 0x7000), false},
        {"IdentifierZeroFromAMeterThatEchoes", forty_register_reply(), false},
        {"AnotherUnitsAnswer", from_unit(forty_register_reply(), 7)},
        {"AnotherUnitsException", from_unit(testing::exception_reply(4, 2), 7)},
        {"ValidModbusButLongerThanTheReceiveBuffer", read_reply(4, data_bytes(240))},
        {"LengthFieldBeyondAModbusFrame",
         Frame{0x00, 0x00, 0x00, 0x00, 0x01, 0x2C, 0x01, 0x04, 0xFF}},
        {"NotModbus", Frame{0x00, 0x00, 0x12, 0x34, 0x00, 0x06, 0x01, 0x04, 0x00, 0x00, 0x00}},
        {"LengthFieldTooSmallForAFunction", Frame{0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01}},
    };
}

class BadReplies : public testing::PollingFixture,
                   public ::testing::WithParamInterface<BadReply> {};

TEST_P(BadReplies, FailThePollWithoutTouchingACellAndResynchronise) {
    connect_on(tab_read_only_3x);
    const Frame request = send_block_unanswered(2);
    const int connects = socket.connects;
    const double log_row = w.log.log_row;

    const BadReply& bad = GetParam();
    // echoes_request gives the reply the awaited request's identifier, so only the defect named by
    // the case can be what makes it fail.
    socket.deliver(bad.echoes_request ? testing::answering(request, bad.reply) : bad.reply);

    for (int row = 21; row <= 40; ++row) EXPECT_EQ(w.ListView1.cell(row, 2), "");
    EXPECT_TRUE(w.ipaddress_check_for_3x.visible());
    EXPECT_EQ(w.ipaddress_check_for_3x.text(), invalid_reply_status);
    // Block 2 failed, so the next poll is block 3.
    EXPECT_EQ(w.polling.poll_block_index, 3) << "the failed block is skipped";
    EXPECT_FALSE(w.transport.data_recieve);
    EXPECT_FALSE(w.Timer4.enabled());
    EXPECT_EQ(w.log.log_row - log_row, 20) << "one failure row per parameter of the block";
    EXPECT_EQ(socket.connects, connects + 1) << "the stream is resynchronised";

    run_meter(160);
    // Block 3 starts at row 41 and reads offset 80: 30001 + 80 = 30081.
    EXPECT_EQ(w.ListView1.cell(41, 2), "30081") << "polling goes on with block 3";
}

INSTANTIATE_TEST_SUITE_P(Replies, BadReplies, ::testing::ValuesIn(bad_replies()),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(BadReplies, AReplyWithNothingOutstandingIsDropped) {
    connect_on(tab_read_only_3x);
    socket.deliver(testing::meter_reply(send_block_unanswered(1)));
    ASSERT_EQ(w.ListView1.cell(1, 2), "30001");
    const int index = w.polling.poll_block_index;
    const int connects = socket.connects;

    // An 80-byte reply arrives after block 1 was answered and before block 2 was sent, so nothing
    // is awaited.
    socket.deliver(read_reply(4, Frame(80, 0x42)));

    EXPECT_EQ(w.ListView1.cell(1, 2), "30001");
    EXPECT_EQ(w.ListView1.cell(21, 2), "");
    EXPECT_EQ(w.polling.poll_block_index, index);
    EXPECT_FALSE(w.ipaddress_check_for_3x.visible());
    EXPECT_EQ(socket.connects, connects);
}

TEST_F(BadReplies, ALateReplyNeverLandsInTheNextBlocksCells) {
    connect_on(tab_read_only_3x);
    const Frame late_request = send_block_unanswered(1);
    const int connects = socket.connects;
    // The meter stays silent long enough for the poll to time out and be reported as a
    // disconnection.
    run_silent_meter(13000);
    ASSERT_EQ(w.ipaddress_check_for_3x.text(), "        DEVICE DISCONNECTED");
    EXPECT_EQ(socket.connects, connects + 1) << "the late reply's connection is dropped";

    // Block 2 has the same size as block 1: only the connection tells them apart.
    socket.deliver(testing::meter_reply(late_request));
    EXPECT_EQ(w.ListView1.cell(21, 2), "");
    EXPECT_EQ(w.ListView1.cell(1, 2), "");

    run_meter(160);
    // The next poll, block 2, is answered by the meter and fills its own rows; row 1 stays empty
    // because block 1's late reply was dropped.
    EXPECT_EQ(w.ListView1.cell(21, 2), "30041");
    EXPECT_EQ(w.ListView1.cell(1, 2), "");
}

}  // namespace
}  // namespace tarvik
