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
    int tab;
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
    *out << "tab " << fault.tab << ": " << fault.status;
}

// The log's hourly rotation writes the new workbook's name into "Location:", which hides the
// status line; a failure whose rows end the hour's last scan must still be shown.
class FailureStatus : public testing::PollingFixture,
                      public ::testing::WithParamInterface<FaultCase> {
  protected:
    // One step of a meter with the fault: nothing answered, every read of input registers (the
    // polls, tab 7's mapped reads) refused with exception code 0B and the words answered, or no
    // request going out at all.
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
    // Tab 7 entered by its tab, so that it reads its mapped values.
    select_tab(tab_read_only_3x);
    connect_on(GetParam().tab);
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
    ::testing::Values(
        FaultCase{tab_read_only_3x, MeterFault::silent, "        DEVICE DISCONNECTED"},
        FaultCase{tab_read_only_3x, MeterFault::refuses_polls, "Exception : 0B"},
        FaultCase{tab_read_only_3x, MeterFault::sends_fail, "        DEVICE DISCONNECTED"},
        FaultCase{tab_user_assigned_register, MeterFault::silent, "        DEVICE DISCONNECTED"},
        FaultCase{tab_user_assigned_register, MeterFault::refuses_polls, "Exception : 0B"},
        FaultCase{tab_user_assigned_register, MeterFault::sends_fail,
                  "        DEVICE DISCONNECTED"}),
    [](const auto& test) {
        return "Tab" + std::to_string(test.param.tab) + fault_name(test.param.fault);
    });

}  // namespace
}  // namespace tarvik
