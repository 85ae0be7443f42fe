#include <gtest/gtest.h>

#include <string>

#include "polling_fixture.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

constexpr std::int64_t step_ms = 10;
constexpr std::int64_t two_hours_ms = 2 * 3600 * 1000;

enum class MeterFault { silent, refuses_polls, sends_fail };

struct FaultCase {
    MeterFault fault;
    const char* status;
};

std::string fault_name(MeterFault fault) {
    switch (fault) {
        case MeterFault::silent:
            return "MeterSilent";
        case MeterFault::refuses_polls:
            return "PollsRefused";
        case MeterFault::sends_fail:
            return "SendsFail";
    }
    return "";
}

void PrintTo(const FaultCase& fault, std::ostream* out) {
    *out << fault.status;
}

// The log's hourly rotation writes the new workbook's name into "Location:", which hides the
// status line; a failure whose rows end the hour's last scan must still be shown.
class FailureStatus : public testing::PollingFixture,
                      public ::testing::WithParamInterface<FaultCase> {
  protected:
    // One step of a meter with the fault: nothing answered, every poll refused with exception
    // code 0B (the words answered), or no request going out at all.
    void run_faulty_meter() {
        loop.advance(step_ms);
        for (; answered < socket.sent.size(); ++answered) {
            const testing::Frame& request = socket.sent[answered];
            if (GetParam().fault != MeterFault::refuses_polls || request.size() != 12) continue;
            const bool poll = request[7] == 4;
            socket.deliver(poll ? testing::answering(request, testing::exception_reply(4, 0x0B))
                                : testing::meter_reply(request));
        }
    }
};

TEST_P(FailureStatus, AFailureWhoseRowsCompleteTheHourlyRotationStillShowsOnTheStatusLine) {
    connect_on(tab_read_only_3x);
    run_meter(3000);
    socket.fail_sends = GetParam().fault == MeterFault::sends_fail;
    const std::string first_log = w.excel_address.text();

    while (w.excel_address.text() == first_log && loop.elapsed_ms() < two_hours_ms) {
        run_faulty_meter();
    }

    ASSERT_NE(w.excel_address.text(), first_log) << "the hour's rotation came with a failure";
    EXPECT_TRUE(w.ipaddress_check_for_3x.visible());
    EXPECT_EQ(w.ipaddress_check_for_3x.text(), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailureStatus,
    ::testing::Values(FaultCase{MeterFault::silent, "        DEVICE DISCONNECTED"},
                      FaultCase{MeterFault::refuses_polls, "Exception : 0B"},
                      FaultCase{MeterFault::sends_fail, "        DEVICE DISCONNECTED"}),
    [](const auto& test) { return fault_name(test.param.fault); });

}  // namespace
}  // namespace tarvik
