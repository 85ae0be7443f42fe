/*
 * Checks the simulator's fault-injection options against a raw Modbus TCP client. The options are
 * exceptions, dropped, delayed and repeated replies, closed connections, zeroed transaction
 * identifiers and per-request reports. A target is an address, which matches every function, or
 * FUNCTION/ADDRESS, which matches one function, and a rule matches only on a request's start
 * address. Each test starts its own simulator process, so options never carry over between tests.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "support/meter_sim_process.h"
#include "support/raw_modbus_client.h"

namespace {

constexpr std::uint8_t read_holding = 0x03;
constexpr std::uint8_t read_input = 0x04;

// The reply a write-multiple-registers request expects: function 0x10 followed by the start
// address and register count, high byte first.
Pdu echo_of(std::uint16_t address, std::uint16_t count) {
    return {0x10, static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address),
            static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count)};
}

TEST(MeterSimFaults, ExceptionOptionAnswersRequestsStartingAtThatAddress) {
    // Two rules without a function, so every function starting at 0x10 or 0 is refused with that
    // rule's code.
    MeterSimProcess meter({"--exception", "0x10:2", "--exception", "0:6"});
    RawModbusClient client(meter.port());

    // An exception reply is the function code with the high bit set (0x04 becomes 0x84), followed
    // by the code.
    EXPECT_EQ(client.exchange(read_request(read_input, 0x10, 2)), Pdu({0x84, 0x02}));
    EXPECT_EQ(client.exchange(read_request(read_holding, 0x10, 2)), Pdu({0x83, 0x02}));
    EXPECT_EQ(client.exchange(write_request(0x10, {1, 2})), Pdu({0x90, 0x02}));
    EXPECT_EQ(client.exchange(read_request(read_input, 0x00, 2)), Pdu({0x84, 0x06}));

    const auto neighbour = client.exchange(read_request(read_input, 0x12, 2));
    ASSERT_TRUE(neighbour);
    // An address without a rule is answered normally; the read at 0x12 returns the float 30001 +
    // 0x12.
    EXPECT_EQ(float_at(registers_in(*neighbour), 0), 30001.0F + 0x12);
    const auto spanning = client.exchange(read_request(read_input, 0x0E, 4));
    ASSERT_TRUE(spanning);
    // Starting at 0x0E and covering 0x10 is not refused, because only the start address is
    // matched.
    EXPECT_EQ((*spanning)[0], read_input) << "only the start address triggers the exception";
}

TEST(MeterSimFaults, ExceptionOptionWithAFunctionSparesTheOtherFunctions) {
    // Rules with a function leave other functions at the same address alone. At 0x2200 the general
    // rule still covers function 3, while the later function-4 rule overrides it for reads of
    // input registers.
    MeterSimProcess meter({"--exception", "16/0x0046:4", "--exception", "3/0x0168:5", "--exception",
                           "0x2200:2", "--exception", "4/0x2200:11"});
    RawModbusClient client(meter.port());

    EXPECT_EQ(client.exchange(write_request(0x0046, words_of(1234.0F))), Pdu({0x90, 0x04}));
    const auto password_state = client.exchange(read_request(read_holding, 0x0046, 2));
    ASSERT_TRUE(password_state);
    EXPECT_EQ((*password_state)[0], read_holding);

    EXPECT_EQ(client.exchange(read_request(read_holding, 0x0168, 16)), Pdu({0x83, 0x05}));
    const auto float_at_0x0168 = client.exchange(read_request(read_input, 0x0168, 2));
    ASSERT_TRUE(float_at_0x0168);
    EXPECT_EQ((*float_at_0x0168)[0], read_input);

    EXPECT_EQ(client.exchange(read_request(read_input, 0x2200, 40)), Pdu({0x84, 0x0B}))
        << "the later rule wins";
    EXPECT_EQ(client.exchange(read_request(read_holding, 0x2200, 20)), Pdu({0x83, 0x02}));
}

// Counting starts at 1, so requests 3 and 6 go unanswered; answered requests get the longer
// reply_timeout.
TEST(MeterSimFaults, DropEveryLeavesEveryNthRequestUnanswered) {
    MeterSimProcess meter({"--drop-every", "3"});
    RawModbusClient client(meter.port());

    for (int request = 1; request <= 6; ++request) {
        client.send(read_request(read_input, 0, 2));
        const bool dropped = request % 3 == 0;
        const auto reply = client.receive(dropped ? RawModbusClient::silence_timeout
                                                  : RawModbusClient::reply_timeout);
        EXPECT_EQ(reply.has_value(), !dropped) << "request " << request;
    }
}

TEST(MeterSimFaults, DropLeavesTheChosenRequestsUnanswered) {
    // The first rule drops only function 3 at 0x0046; the second drops every function at 0x0168.
    MeterSimProcess meter({"--drop", "3/0x0046", "--drop", "0x0168"});
    RawModbusClient client(meter.port());

    for (const Pdu& dropped :
         {read_request(read_holding, 0x0046, 2), read_request(read_holding, 0x0168, 16),
          read_request(read_input, 0x0168, 2)}) {
        client.send(dropped);
        EXPECT_FALSE(client.receive(RawModbusClient::silence_timeout));
    }
    // Function 16 at 0x0046 is outside the function-3 rule and is answered with its echo.
    EXPECT_EQ(client.exchange(write_request(0x0046, words_of(1234.0F))), echo_of(0x0046, 2));
    const auto neighbour = client.exchange(read_request(read_holding, 0x0044, 2));
    ASSERT_TRUE(neighbour);
    EXPECT_EQ((*neighbour)[0], read_holding);
}

// Every reply waits 500 ms, so nothing is there at 50 ms, but the default wait gets it.
TEST(MeterSimFaults, DelayHoldsTheReplyBack) {
    MeterSimProcess meter({"--delay-ms", "500"});
    RawModbusClient client(meter.port());

    client.send(read_request(read_input, 0, 2));
    EXPECT_FALSE(client.receive(std::chrono::milliseconds(50)));
    const auto reply = client.receive();
    ASSERT_TRUE(reply);
    EXPECT_EQ(float_at(registers_in(*reply), 0), 30001.0F);
}

// Replies leave in request order, so delaying the write also holds back the read sent right after
// it. The read shows the 230 just written. begin() + 7 skips the 7-byte Modbus TCP header to reach
// the PDU.
TEST(MeterSimFaults, DelayOfOneRequestHoldsBackTheRequestsAfterIt) {
    MeterSimProcess meter({"--delay", "16/0x0006=500"});
    RawModbusClient client(meter.port());
    client.send(write_request(0x0006, words_of(230.0F)));
    client.send(read_request(read_holding, 0x0006, 2));
    EXPECT_FALSE(client.receive_frame(std::chrono::milliseconds(50)));
    const auto echo = client.receive_frame();
    ASSERT_TRUE(echo);
    EXPECT_EQ(Pdu(echo->begin() + 7, echo->end()), echo_of(0x0006, 2)) << "answered in turn";
    const auto read_back = client.receive_frame();
    ASSERT_TRUE(read_back);
    EXPECT_EQ(float_at(registers_in(Pdu(read_back->begin() + 7, read_back->end())), 0), 230.0F);
}

TEST(MeterSimFaults, CloseAfterEndsTheConnectionOnceTheChosenRequestIsAnswered) {
    // Without a time, the connection closes as soon as the reply is sent; with =500, it closes 500
    // ms after the reply.
    MeterSimProcess meter({"--close-after", "4/0x2200", "--close-after", "3/0x0046=500"});
    RawModbusClient first(meter.port());
    // The first rule matches function 4 only, so this function-3 request leaves the connection
    // open.
    EXPECT_TRUE(first.exchange(read_request(read_holding, 0x2200, 20))) << "another request";
    EXPECT_TRUE(first.exchange(read_request(read_input, 0x2200, 40)));
    EXPECT_FALSE(first.exchange(read_request(read_input, 0, 2))) << "closed once answered";

    // The meter serves one client at a time: the first one's connection is gone.
    RawModbusClient second(meter.port());
    EXPECT_TRUE(second.exchange(read_request(read_holding, 0x0046, 2)));
    EXPECT_TRUE(second.exchange(read_request(read_input, 0, 2))) << "open until 500 ms later";
    // Waits 700 ms, past the 500 ms close, so the next exchange fails.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_FALSE(second.exchange(read_request(read_input, 0, 2)));
}

// The reply comes within 300 ms and the same bytes come again once the 400 ms pass. The first two
// bytes, the transaction identifier, echo the request.
TEST(MeterSimFaults, RepeatSendsEveryReplyASecondTimeLater) {
    MeterSimProcess meter({"--repeat", "400"});
    RawModbusClient client(meter.port());

    client.send_frame(hex_bytes("12 34 00 00 00 06 01 04 00 00 00 02"));
    const auto reply = client.receive_frame(std::chrono::milliseconds(300));
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, hex_bytes("12 34 00 00 00 07 01 04 04 46 EA 62 00"));
    EXPECT_FALSE(client.receive_frame(std::chrono::milliseconds(50)));
    EXPECT_EQ(client.receive_frame(), reply) << "the same bytes again";

    client.send_frame(hex_bytes("12 35 00 00 00 06 01 04 00 02 00 02"));
    const auto next = client.receive_frame(std::chrono::milliseconds(300));
    ASSERT_TRUE(next);
    EXPECT_EQ(Frame(next->begin(), next->begin() + 2), hex_bytes("12 35"));
    EXPECT_EQ(client.receive_frame(), next);
}

// The request's transaction identifier is replaced by zero in normal and exception replies alike.
TEST(MeterSimFaults, ZeroTransactionIdAnswersEveryRequestWithIdentifierZero) {
    MeterSimProcess meter({"--zero-transaction-id"});
    RawModbusClient client(meter.port());

    EXPECT_EQ(client.exchange_frame(hex_bytes("12 34 00 00 00 06 01 04 00 00 00 02")),
              hex_bytes("00 00 00 00 00 07 01 04 04 46 EA 62 00"));
    EXPECT_EQ(client.exchange_frame(hex_bytes("00 07 00 00 00 06 01 04 00 00 03 00")),
              hex_bytes("00 00 00 00 00 03 01 84 03"))
        << "exception replies too";
}

// A report reads as outcome, function/address, then count; each wait picks up the next report
// containing the given text, so the checks follow the order the requests were sent.
TEST(MeterSimFaults, ReportRequestsTellsWhatBecameOfEachRequest) {
    MeterSimProcess meter({"--report-requests", "--drop", "3/0x2200", "--exception", "0x0010:2"});
    RawModbusClient client(meter.port());

    ASSERT_TRUE(client.exchange(read_request(read_input, 0x0000, 6)));
    client.send(read_request(read_holding, 0x2200, 20));
    EXPECT_FALSE(client.receive(RawModbusClient::silence_timeout));
    EXPECT_EQ(client.exchange(read_request(read_input, 0x0010, 2)), Pdu({0x84, 0x02}));
    EXPECT_EQ(client.exchange(write_request(0x0006, words_of(230.0F))), echo_of(0x0006, 2));

    EXPECT_EQ(meter.wait_for_report("4/"), "answered 4/0x0000 x6");
    EXPECT_EQ(meter.wait_for_report("3/"), "dropped 3/0x2200 x20");
    EXPECT_EQ(meter.wait_for_report("4/"), "refused 4/0x0010 x2");
    EXPECT_EQ(meter.wait_for_report("16/"), "answered 16/0x0006 x2");
}

// A test that stops the meter and counts the replies it reported must count none that never
// left: each reply waits in the client's socket by the time its report can be read, however
// slowly the meter sends.
TEST(MeterSimFaults, ARequestIsReportedOnlyOnceItsReplyHasBeenWritten) {
    // The preloaded library slows each TCP send by 300 ms. A reply must already be waiting by the
    // time its report is read, which receive with a 0 ms wait checks without blocking.
    MeterSimProcess meter({"--report-requests", "--exception", "0x0010:2"}, 0,
                          {"LD_PRELOAD=" SLOW_TCP_SEND_LIBRARY, "SLOW_TCP_SEND_MS=300"});
    RawModbusClient client(meter.port());

    const struct {
        Pdu request;
        const char* report;
    } cases[] = {
        {read_request(read_input, 0x0000, 6), "answered 4/0x0000 x6"},
        {read_request(read_input, 0x0010, 2), "refused 4/0x0010 x2"},
        {write_request(0x0006, words_of(230.0F)), "answered 16/0x0006 x2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        client.send(c.request);
        EXPECT_EQ(meter.wait_for_report("/"), c.report);
        ASSERT_TRUE(client.receive(std::chrono::milliseconds(0))) << "no reply waiting yet";
    }
}

// A client that reset its connection while the meter held its request got no reply.
TEST(MeterSimFaults, AReplyTheClientNoLongerTakesIsReportedUnsent) {
    // The reply is held 300 ms; the reset at 100 ms falls inside that hold.
    MeterSimProcess meter({"--report-requests", "--delay", "4/0x0000=300"});
    RawModbusClient client(meter.port());

    client.send(read_request(read_input, 0x0000, 2));
    // The meter takes the request in at once and holds it 300 ms: the reset comes in between.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    client.reset();
    EXPECT_EQ(meter.wait_for_report("/"), "unsent 4/0x0000 x2");
}

}  // namespace
