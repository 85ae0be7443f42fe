/*
 * Runs the meter simulator as a separate process and checks its UDP discovery answer. A probe gets
 * back a host name line and a MAC line, each ending in CRLF, sent from the discovery socket to the
 * socket that asked. Other datagrams get no answer. Options can change, drop or delay the answer,
 * and Modbus writes to the network block can change the name. UdpProbe sends datagrams and waits
 * for replies, and MeterSimProcess starts the simulator and reports its ports.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "meter_sim/udp_probe.h"
#include "support/meter_sim_process.h"
#include "support/private_network.h"
#include "support/raw_modbus_client.h"

namespace {

constexpr const char* loopback = "127.0.0.1";
constexpr std::uint8_t read_input = 0x04;

// The sender text a reply must carry when it comes from the discovery socket itself, formatted as
// address:port.
std::string own_address(const MeterSimProcess& meter) {
    return std::string(loopback) + ":" + std::to_string(meter.discovery_port());
}

TEST(MeterSimDiscovery, AnswersTheProbeFromItsOwnSocket) {
    MeterSimProcess meter;
    UdpProbe probe;
    probe.send_to(loopback, meter.discovery_port(), discovery_probe);
    const auto answer = probe.receive();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->sender, own_address(meter));
    // The host name and MAC used when no options are given.
    EXPECT_EQ(answer->text, "TARVIK-SIM\r\n02:00:00:00:00:01\r\n");
}

TEST(MeterSimDiscovery, AnswersWithTheHostNameAndMacGiven) {
    MeterSimProcess meter({"--host-name", "METER 7", "--mac", "00-1A-2B-3C-4D-5E"});
    UdpProbe probe;
    probe.send_to(loopback, meter.discovery_port(), discovery_probe);
    const auto answer = probe.receive();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->text, "METER 7\r\n00-1A-2B-3C-4D-5E\r\n");
}

TEST(MeterSimDiscovery, LeavesEveryOtherDatagramUnanswered) {
    MeterSimProcess meter;
    UdpProbe probe;
    const std::vector<std::vector<std::uint8_t>> not_probes{
        {}, {0x45}, {0x64}, {0x44, 0x44}, {0x44, 0x00}, {0x00, 0x44}};
    for (const auto& datagram : not_probes) {
        probe.send_to(loopback, meter.discovery_port(), datagram);
        // silence_timeout is the shorter wait, used where no reply is expected.
        EXPECT_FALSE(probe.receive(UdpProbe::silence_timeout))
            << datagram.size() << " bytes answered";
    }
    probe.send_to(loopback, meter.discovery_port(), discovery_probe);
    // Ignored datagrams do not stop the responder from answering later ones.
    EXPECT_TRUE(probe.receive()) << "the probe after them is answered";
}

// Three probes from two sockets: each answer goes back to the socket that sent the probe, so the
// first socket gets two and the second exactly one.
TEST(MeterSimDiscovery, AnswersEveryProbeOnceInTurn) {
    MeterSimProcess meter;
    UdpProbe first;
    UdpProbe second;
    first.send_to(loopback, meter.discovery_port(), discovery_probe);
    second.send_to(loopback, meter.discovery_port(), discovery_probe);
    first.send_to(loopback, meter.discovery_port(), discovery_probe);
    EXPECT_TRUE(first.receive());
    EXPECT_TRUE(first.receive());
    EXPECT_TRUE(second.receive());
    EXPECT_FALSE(second.receive(UdpProbe::silence_timeout));
}

TEST(MeterSimDiscovery, AnswersWithTheHostNameLastWritten) {
    MeterSimProcess meter;
    {
        RawModbusClient client(meter.port());
        // Sixteen registers written at 0x0168 replace the whole network block; the probe answer
        // then takes its host name from it, while the MAC stays the default.
        const std::vector<std::uint16_t> block{0xC0A8, 0x0132, 0xFFFF, 0xFF00, 0xC0A8, 0x0101,
                                               0,      502,    0x4E45, 0x5700, 0,      0,
                                               0,      0,      0,      0};  // host name "NEW"
        ASSERT_TRUE(client.exchange(write_request(0x0168, block)));
    }
    UdpProbe probe;
    probe.send_to(loopback, meter.discovery_port(), discovery_probe);
    const auto answer = probe.receive();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->text, "NEW\r\n02:00:00:00:00:01\r\n");
}

// Dropping probes leaves the Modbus side answering.
TEST(MeterSimDiscovery, DroppedProbesGoUnansweredWhileModbusIsServed) {
    MeterSimProcess meter({"--drop", "probe"});
    UdpProbe probe;
    probe.send_to(loopback, meter.discovery_port(), discovery_probe);
    EXPECT_FALSE(probe.receive(UdpProbe::silence_timeout));
    RawModbusClient client(meter.port());
    EXPECT_TRUE(client.exchange(read_request(read_input, 0, 2)));
}

// The probe answer is held 800 ms, but the Modbus reply must arrive within 400 ms, so the delay
// does not block the Modbus side.
TEST(MeterSimDiscovery, DelayedAnswerHoldsNoModbusReplyBack) {
    MeterSimProcess meter({"--delay", "probe=800"});
    RawModbusClient client(meter.port());
    UdpProbe probe;
    probe.send_to(loopback, meter.discovery_port(), discovery_probe);

    client.send(read_request(read_input, 0, 2));
    EXPECT_TRUE(client.receive(std::chrono::milliseconds(400)))
        << "the Modbus reply comes while the probe's answer waits";
    // Nothing 50 ms in; the default wait then picks up the held answer.
    EXPECT_FALSE(probe.receive(std::chrono::milliseconds(50)));
    const auto answer = probe.receive();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->sender, own_address(meter));
}

// A broadcast reaches the simulator only inside a network namespace of the test's own; on the
// machine's real network nothing is ever broadcast.
TEST(MeterSimDiscovery, BroadcastProbeInAPrivateNetworkIsAnsweredFromLoopback) {
    const auto run = run_in_private_network([] {
        MeterSimProcess meter({"--bind", "0.0.0.0", "--discovery-port", "30303"});
        UdpProbe probe(UdpProbe::Broadcast::allowed);
        probe.send_to("255.255.255.255", 30303, discovery_probe);
        const auto answer = probe.receive();
        return answer ? answer->sender + " " + answer->text : std::string("no answer");
    });
    // Where no namespace can be made, the test is skipped rather than failed.
    if (run.refused) {
        GTEST_SKIP() << "no private network namespace here, so no broadcast test: " << *run.refused;
    }
    ASSERT_TRUE(run.succeeded) << run.output;
    // The answer's sender is the loopback address even though the probe was broadcast.
    EXPECT_EQ(run.output, "127.0.0.1:30303 TARVIK-SIM\r\n02:00:00:00:00:01\r\n");
}

}  // namespace
