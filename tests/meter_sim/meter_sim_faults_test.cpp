#include <gtest/gtest.h>

#include <cstdint>

#include "meter_sim/raw_modbus_client.h"
#include "support/meter_sim_process.h"

namespace {

constexpr std::uint8_t read_holding = 0x03;
constexpr std::uint8_t read_input = 0x04;

TEST(MeterSimFaults, ExceptionOptionAnswersReadsStartingAtThatOffset) {
    MeterSimProcess meter({"--exception", "0x10:2", "--exception", "0:6"});
    RawModbusClient client(meter.port());

    EXPECT_EQ(client.exchange(read_request(read_input, 0x10, 2)), Pdu({0x84, 0x02}));
    EXPECT_EQ(client.exchange(read_request(read_holding, 0x10, 2)), Pdu({0x83, 0x02}));
    EXPECT_EQ(client.exchange(read_request(read_input, 0x00, 2)), Pdu({0x84, 0x06}));

    const auto neighbour = client.exchange(read_request(read_input, 0x12, 2));
    ASSERT_TRUE(neighbour);
    EXPECT_EQ(float_at(registers_in(*neighbour), 0), 30001.0F + 0x12);
    const auto spanning = client.exchange(read_request(read_input, 0x0E, 4));
    ASSERT_TRUE(spanning);
    EXPECT_EQ((*spanning)[0], read_input) << "only the start offset triggers the exception";

    EXPECT_EQ(client.exchange(write_request(0x10, {1, 2})), Pdu({0x10, 0x00, 0x10, 0x00, 0x02}))
        << "writes are not affected";
}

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

TEST(MeterSimFaults, DelayHoldsTheReplyBack) {
    MeterSimProcess meter({"--delay-ms", "500"});
    RawModbusClient client(meter.port());

    client.send(read_request(read_input, 0, 2));
    EXPECT_FALSE(client.receive(std::chrono::milliseconds(50)));
    const auto reply = client.receive();
    ASSERT_TRUE(reply);
    EXPECT_EQ(float_at(registers_in(*reply), 0), 30001.0F);
}

}  // namespace
