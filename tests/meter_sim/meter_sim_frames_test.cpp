/*
 * Sends whole Modbus TCP request frames to the simulator and compares the replies byte for byte.
 * The parameter table pairs each request with the simulator options it needs and the exact reply.
 * A second test writes the network parameter block, checks the simulator's report of it, and reads
 * the same bytes back on a new connection.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/meter_sim_process.h"
#include "support/raw_modbus_client.h"

namespace {

// Whole frames as the program sends them (transaction identifier 0, unit 1) and as a meter
// answers them.
struct FrameCase {
    const char* name;
    std::vector<std::string> args;
    const char* request;
    const char* reply;

    // Prints only the case name, so gtest output shows the case instead of a byte dump.
    friend std::ostream& operator<<(std::ostream& out, const FrameCase& frame) {
        return out << frame.name;
    }
};

class MeterSimFrames : public testing::TestWithParam<FrameCase> {};

TEST_P(MeterSimFrames, AnswerByteForByte) {
    // A fresh simulator per case, so options and writes from one case never affect another.
    MeterSimProcess meter(GetParam().args);
    RawModbusClient client(meter.port());
    EXPECT_EQ(client.exchange_frame(hex_bytes(GetParam().request)), hex_bytes(GetParam().reply));
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, MeterSimFrames,
    testing::Values(
        FrameCase{"password state 1",
                  {},
                  "00 00 00 00 00 06 01 03 00 46 00 02",
                  "00 00 00 00 00 07 01 03 04 3F 80 00 00"},
        FrameCase{"password state 0",
                  {"--password-state", "0"},
                  "00 00 00 00 00 06 01 03 00 46 00 02",
                  "00 00 00 00 00 07 01 03 04 00 00 00 00"},
        FrameCase{"230 written to System Voltage",
                  {},
                  "00 00 00 00 00 0B 01 10 00 06 00 02 04 43 66 00 00",
                  "00 00 00 00 00 06 01 10 00 06 00 02"},
        FrameCase{"right password",
                  {"--password", "1234"},
                  "00 00 00 00 00 0B 01 10 00 46 00 02 04 44 9A 40 00",
                  "00 00 00 00 00 06 01 10 00 46 00 02"},
        FrameCase{"wrong password",
                  {"--password", "1235"},
                  "00 00 00 00 00 0B 01 10 00 46 00 02 04 44 9A 40 00",
                  "00 00 00 00 00 03 01 90 03"},
        FrameCase{"network block read",
                  {"--host-name", "ABC"},
                  "00 00 00 00 00 06 01 03 01 68 00 10",
                  "00 00 00 00 00 23 01 03 20 7F 00 00 01 FF FF FF 00 7F 00 00 01 00 00 01 F6 "
                  "41 42 43 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        FrameCase{"assignment words written",
                  {},
                  "00 00 00 00 00 0B 01 10 22 00 00 02 04 00 00 00 06",
                  "00 00 00 00 00 06 01 10 22 00 00 02"},
        FrameCase{"another unit",
                  {"--reply-unit", "7"},
                  "12 34 00 00 00 06 01 03 00 46 00 02",
                  "12 34 00 00 00 07 07 03 04 3F 80 00 00"},
        FrameCase{"another unit in an exception",
                  {"--reply-unit", "0"},
                  "00 00 00 00 00 06 01 04 04 00 00 02",
                  "00 00 00 00 00 03 00 84 02"}));

TEST(MeterSimNetworkWrite, ReplacesTheBlockReportsItAndServesOn) {
    MeterSimProcess meter;
    const auto block = hex_bytes(
        "C0 A8 01 32 FF FF FF 00 C0 A8 01 01 00 00 01 F6 4D 45 54 45 52 37 "
        "00 00 00 00 00 00 00 00 00 00");
    auto request = hex_bytes("00 00 00 00 00 27 01 10 01 68 00 10 20");
    request.insert(request.end(), block.begin(), block.end());
    // The 13-byte header and write prefix plus the 32-byte block, which is 16 registers, gives 45
    // bytes.
    ASSERT_EQ(request.size(), 45u);
    {
        RawModbusClient client(meter.port());
        EXPECT_EQ(client.exchange_frame(request), hex_bytes("00 00 00 00 00 06 01 10 01 68 00 10"));
    }
    // The report is read only after the writing client has closed.
    EXPECT_EQ(meter.wait_for_report("network parameters"),
              "network parameters: address 192.168.1.50, mask 255.255.255.0, gateway "
              "192.168.1.1, port 502, host name \"METER7\"");

    RawModbusClient next_client(meter.port());  // still on its own address
    auto expected_read = hex_bytes("00 00 00 00 00 23 01 03 20");
    expected_read.insert(expected_read.end(), block.begin(), block.end());
    // The read-back returns exactly the block written, behind the read reply's header.
    EXPECT_EQ(next_client.exchange_frame(hex_bytes("00 00 00 00 00 06 01 03 01 68 00 10")),
              expected_read);
}

}  // namespace
