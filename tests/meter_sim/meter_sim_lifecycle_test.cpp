#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "meter_sim/raw_modbus_client.h"
#include "support/meter_sim_process.h"

namespace {

constexpr std::uint8_t read_input = 0x04;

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
    const MeterSimChild child = spawn_meter_sim(std::move(args), STDERR_FILENO);
    ExitedRun run;
    pollfd polled{child.output_fd, POLLIN, 0};
    char chunk[256];
    bool output_closed = false;
    while (!output_closed && ::poll(&polled, 1, 5000) > 0) {
        const ssize_t got = ::read(child.output_fd, chunk, sizeof chunk);
        output_closed = got <= 0;
        if (got > 0) {
            run.error_output.append(chunk, static_cast<std::size_t>(got));
        }
    }
    ::close(child.output_fd);
    if (!output_closed) {
        ::kill(child.pid, SIGKILL);  // still running: it accepted the arguments
    }
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    run.status = output_closed && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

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

class MeterSimStopSignals : public testing::TestWithParam<int> {};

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

TEST_P(MeterSimStopSignals, EndTheSimulatorDuringAReplyDelay) {
    MeterSimProcess meter({"--delay-ms", "60000"});
    RawModbusClient client(meter.port());
    client.send(read_request(read_input, 0, 2));
    EXPECT_FALSE(client.receive(std::chrono::milliseconds(50)));
    EXPECT_EQ(meter.stop(GetParam()), 0) << "the delay does not hold the exit back";
}

INSTANTIATE_TEST_SUITE_P(TermAndInt, MeterSimStopSignals, testing::Values(SIGTERM, SIGINT));

TEST(MeterSimLifecycle, RestartServesAgainOnTheSamePort) {
    MeterSimProcess meter;
    const int port = meter.port();
    {
        RawModbusClient client(port);
        ASSERT_TRUE(answers_a_read(client));
        meter.restart();
    }
    EXPECT_EQ(meter.port(), port);
    RawModbusClient client(port);
    EXPECT_TRUE(answers_a_read(client));
}

TEST(MeterSimLifecycle, PortInUseIsAnErrorExit) {
    MeterSimProcess meter;
    const auto run = run_to_exit({"--port", std::to_string(meter.port())});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.error_output.find("cannot listen"), std::string::npos) << run.error_output;
}

class MeterSimBadCommandLines : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(MeterSimBadCommandLines, PrintUsageAndExitWithCode2) {
    std::vector<std::string> args{"--port", "0"};
    args.insert(args.end(), GetParam().begin(), GetParam().end());
    const auto run = run_to_exit(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.error_output.find("usage: meter-sim"), std::string::npos) << run.error_output;
}

INSTANTIATE_TEST_SUITE_P(Refused, MeterSimBadCommandLines,
                         testing::Values(std::vector<std::string>{"--bogus", "1"},
                                         std::vector<std::string>{"--port"},
                                         std::vector<std::string>{"--port", "65536"},
                                         std::vector<std::string>{"--port", "12x"},
                                         std::vector<std::string>{"--delay-ms", "-5"},
                                         std::vector<std::string>{"--drop-every", "0"},
                                         std::vector<std::string>{"--password-state", "2"},
                                         std::vector<std::string>{"--exception", "5"},
                                         std::vector<std::string>{"--exception", "5:0"},
                                         std::vector<std::string>{"--exception", "5:7"},
                                         std::vector<std::string>{"--value", "0x3FF=1"},
                                         std::vector<std::string>{"--value", "4=abc"}));

}  // namespace
