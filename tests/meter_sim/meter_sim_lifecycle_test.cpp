/*
 * Checks how the simulator process serves and ends connections and how it treats its command line.
 * It serves one client at a time unless asked for more, and it exits with 0 on SIGTERM or SIGINT.
 * It keeps its ports across a restart. It exits with 1 when it cannot listen and with 2 on a bad
 * command line. run_to_exit starts a simulator directly and collects its error output and exit
 * code, for command lines it should refuse before listening.
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "meter_sim/udp_probe.h"
#include "support/meter_sim_process.h"
#include "support/raw_modbus_client.h"

namespace {

constexpr std::uint8_t read_input = 0x04;

// True only for a normal read reply; an exception reply starts with 0x84, not 0x04.
bool answers_a_read(RawModbusClient& client) {
    const auto reply = client.exchange(read_request(read_input, 0, 2));
    return reply && (*reply)[0] == read_input;
}

struct ExitedRun {
    int status = -1;  // exit code, or -1 when it did not exit by itself
    std::string error_output;
};

// Runs the simulator with arguments it is expected to refuse before it starts listening.
ExitedRun run_to_exit(std::vector<std::string> args) {
    const MeterSimChild child = spawn_meter_sim(std::move(args));
    ExitedRun run;
    pollfd polled{child.stderr_fd, POLLIN, 0};
    char chunk[256];
    bool output_closed = false;
    while (!output_closed && ::poll(&polled, 1, 5000) > 0) {
        const ssize_t got = ::read(child.stderr_fd, chunk, sizeof chunk);
        output_closed = got <= 0;
        if (got > 0) {
            run.error_output.append(chunk, static_cast<std::size_t>(got));
        }
    }
    ::close(child.stderr_fd);
    ::close(child.stdout_fd);
    if (!output_closed) {
        ::kill(child.pid, SIGKILL);  // still running: it accepted the arguments
    }
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    // A killed process, or one that ended by a signal, gives -1 instead of an exit code.
    run.status = output_closed && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The second client's request waits while the first is connected, and it is answered once the
// first closes.
TEST(MeterSimLifecycle, ServesConnectionsOneAfterAnother) {
    MeterSimProcess meter;
    auto first = std::make_unique<RawModbusClient>(meter.port());
    ASSERT_TRUE(answers_a_read(*first));

    RawModbusClient second(meter.port());
    second.send(read_request(read_input, 0, 2));
    first.reset();
    const auto reply = second.receive();
    ASSERT_TRUE(reply) << "the waiting client is served once the first one closes";
    EXPECT_EQ((*reply)[0], read_input);
    EXPECT_TRUE(answers_a_read(second));
}

// With two allowed, a third waits until one of the first two closes.
TEST(MeterSimLifecycle, ServesAsManyConnectionsAtOnceAsAsked) {
    MeterSimProcess meter({"--clients", "2"});
    RawModbusClient first(meter.port());
    auto second = std::make_unique<RawModbusClient>(meter.port());
    EXPECT_TRUE(answers_a_read(*second)) << "served while the first is connected";
    EXPECT_TRUE(answers_a_read(first));

    RawModbusClient third(meter.port());
    third.send(read_request(read_input, 0, 2));
    EXPECT_FALSE(third.receive(std::chrono::milliseconds(300))) << "only two at once";
    second.reset();
    EXPECT_TRUE(third.receive()) << "the waiting client is served once one closes";
    EXPECT_TRUE(answers_a_read(first));
}

class MeterSimStopSignals : public testing::TestWithParam<int> {};

// stop sends the given signal and returns the exit status, which must be 0.
TEST_P(MeterSimStopSignals, EndTheSimulatorCleanlyWhenIdle) {
    MeterSimProcess meter;
    EXPECT_EQ(meter.stop(GetParam()), 0);
}

TEST_P(MeterSimStopSignals, EndTheSimulatorCleanlyWhileAClientIsConnected) {
    MeterSimProcess meter;
    RawModbusClient client(meter.port());
    ASSERT_TRUE(answers_a_read(client));
    EXPECT_EQ(meter.stop(GetParam()), 0);
    EXPECT_FALSE(client.exchange(read_request(read_input, 0, 2))) << "connection closed";
}

// The reply delay of 60 s is far longer than the test, yet the signal still ends the process with
// 0.
TEST_P(MeterSimStopSignals, EndTheSimulatorDuringAReplyDelay) {
    MeterSimProcess meter({"--delay-ms", "60000"});
    RawModbusClient client(meter.port());
    client.send(read_request(read_input, 0, 2));
    EXPECT_FALSE(client.receive(std::chrono::milliseconds(50)));
    EXPECT_EQ(meter.stop(GetParam()), 0) << "the delay does not hold the exit back";
}

INSTANTIATE_TEST_SUITE_P(TermAndInt, MeterSimStopSignals, testing::Values(SIGTERM, SIGINT));

// restart happens while the client is still connected; afterwards both ports are the same and both
// TCP and discovery answer.
TEST(MeterSimLifecycle, RestartServesAgainOnTheSamePorts) {
    MeterSimProcess meter;
    const int port = meter.port();
    const int discovery_port = meter.discovery_port();
    {
        RawModbusClient client(port);
        ASSERT_TRUE(answers_a_read(client));
        meter.restart();
    }
    EXPECT_EQ(meter.port(), port);
    EXPECT_EQ(meter.discovery_port(), discovery_port);
    RawModbusClient client(port);
    EXPECT_TRUE(answers_a_read(client));
    UdpProbe probe;
    probe.send_to("127.0.0.1", discovery_port, discovery_probe);
    EXPECT_TRUE(probe.receive());
}

// Both a taken TCP port and a UDP port held by a probe make the simulator exit with 1, naming the
// address and protocol.
TEST(MeterSimLifecycle, PortsInUseAreAnErrorExit) {
    MeterSimProcess meter;
    const auto tcp_taken = run_to_exit({"--port", std::to_string(meter.port())});
    EXPECT_EQ(tcp_taken.status, 1);
    EXPECT_NE(tcp_taken.error_output.find(
                  "cannot listen on 127.0.0.1:" + std::to_string(meter.port()) + "/tcp"),
              std::string::npos)
        << tcp_taken.error_output;

    const UdpProbe holder;
    const auto udp_taken =
        run_to_exit({"--port", "0", "--discovery-port", std::to_string(holder.port())});
    EXPECT_EQ(udp_taken.status, 1);
    EXPECT_NE(udp_taken.error_output.find("cannot listen"), std::string::npos)
        << udp_taken.error_output;
}

// With --no-discovery the held UDP port causes no error, and the reported discovery port is 0.
TEST(MeterSimLifecycle, NoDiscoveryLeavesTheUdpPortAlone) {
    const UdpProbe holder;
    MeterSimProcess meter({"--discovery-port", std::to_string(holder.port()), "--no-discovery"});
    EXPECT_EQ(meter.discovery_port(), 0);
    RawModbusClient client(meter.port());
    EXPECT_TRUE(answers_a_read(client));
}

TEST(MeterSimLifecycle, BindsTheAddressGiven) {
    // 192.0.2.1 is kept for documentation and is no address of this machine.
    const auto run = run_to_exit({"--port", "0", "--bind", "192.0.2.1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.error_output.find("cannot listen on 192.0.2.1"), std::string::npos)
        << run.error_output;
}

// An unknown option exits with 2 and prints every option's usage line.
TEST(MeterSimLifecycle, UnknownOptionPrintsEveryOption) {
    const auto run = run_to_exit({"--port", "0", "--help-me"});
    EXPECT_EQ(run.status, 2);
    for (const char* option :
         {"--bind ADDRESS", "--port N", "--discovery-port N", "--no-discovery", "--host-name NAME",
          "--mac TEXT", "--reply-unit N", "--password-state 0|1", "--password NUMBER",
          "--value OFFSET=FLOAT", "--assign K=OFFSET", "--delay-ms N", "--drop-every N",
          "--exception TARGET:CODE", "--delay TARGET=MS", "--drop TARGET", "--repeat MS",
          "--zero-transaction-id", "--report-requests"}) {
        EXPECT_NE(run.error_output.find(option), std::string::npos) << option;
    }
}

class MeterSimBadCommandLines : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(MeterSimBadCommandLines, PrintUsageAndExitWithCode2) {
    // Every case adds its arguments after --port 0, so those arguments are the only cause of the
    // refusal.
    std::vector<std::string> args{"--port", "0"};
    args.insert(args.end(), GetParam().begin(), GetParam().end());
    const auto run = run_to_exit(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.error_output.find("usage: meter-sim"), std::string::npos) << run.error_output;
}

// Each case is refused on its own: a missing value, an out-of-range number, malformed text, an
// empty or overlong name, a bad target, or a value given to a flag that takes none.
INSTANTIATE_TEST_SUITE_P(
    Refused, MeterSimBadCommandLines,
    testing::Values(
        std::vector<std::string>{"--bogus", "1"}, std::vector<std::string>{"--port"},
        std::vector<std::string>{"--port", "65536"}, std::vector<std::string>{"--port", "12x"},
        std::vector<std::string>{"--clients", "0"}, std::vector<std::string>{"--clients", "17"},
        std::vector<std::string>{"--bind", "256.0.0.1"},
        std::vector<std::string>{"--bind", "localhost"},
        std::vector<std::string>{"--discovery-port", "-1"},
        std::vector<std::string>{"--no-discovery", "0"},
        std::vector<std::string>{"--host-name", ""},
        std::vector<std::string>{"--host-name", "SIXTEEN-LETTERS!"},
        std::vector<std::string>{"--host-name", "TAB\tNAME"}, std::vector<std::string>{"--mac", ""},
        std::vector<std::string>{"--reply-unit", "256"},
        std::vector<std::string>{"--delay-ms", "-5"}, std::vector<std::string>{"--drop-every", "0"},
        std::vector<std::string>{"--password-state", "2"},
        std::vector<std::string>{"--password", "12ab"},
        std::vector<std::string>{"--value", "0x3FF=1"},
        std::vector<std::string>{"--value", "4=abc"}, std::vector<std::string>{"--assign", "20=0"},
        std::vector<std::string>{"--assign", "0=0x10000"},
        std::vector<std::string>{"--exception", "5"},
        std::vector<std::string>{"--exception", "5:0"},
        std::vector<std::string>{"--exception", "5:256"},
        std::vector<std::string>{"--exception", "6/5:2"},
        std::vector<std::string>{"--exception", "probe:2"},
        std::vector<std::string>{"--delay", "5"}, std::vector<std::string>{"--delay", "probe=soon"},
        std::vector<std::string>{"--drop", "17/0"}, std::vector<std::string>{"--drop", "3/"},
        std::vector<std::string>{"--repeat", "soon"},
        std::vector<std::string>{"--zero-transaction-id", "1"}));

}  // namespace
