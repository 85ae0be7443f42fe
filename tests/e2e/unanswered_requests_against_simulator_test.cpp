#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qt_window_fixture.h"
#include "support/logged_scans.h"
#include "support/meter_sim_process.h"

namespace tarvik {
namespace {

using namespace std::chrono_literals;
using testing::run_events_until;
using testing::XlsBook;

constexpr const char* timeout_text = "TIMEOUT ENCOUNTERED";
// The blocks a failure can fall on here, the first two of tab 1 and of tab 4, hold 20 parameters
// each: every request given up is 20 failure rows.
constexpr int rows_per_block = 20;

// A meter that leaves some requests unanswered, and the give-ups to wait for.
struct UnansweringMeter {
    const char* name;
    std::vector<std::string> faults;
    int give_ups;
    bool drops_polls;  // the request awaited at DISCONNECT is then one it left unanswered
};

// Which of the two ticks goes first after CONNECT. Typing the address stops the poll tick, and
// entering a measurement tab starts it again, its first beat 100 ms later; CONNECT starts the
// word read, whose first tick comes 50 ms later.
enum class First { word_read, poll };

struct UnansweredCase {
    UnansweringMeter meter;
    int tab;
    First first;
};

void PrintTo(const UnansweredCase& c, std::ostream* out) {
    *out << c.meter.name << " on tab " << c.tab;
}

class UnansweredRequestsAgainstSimulator : public testing::QtWindowFixture,
                                           public ::testing::WithParamInterface<UnansweredCase> {
  protected:
    // The requests the meter reports it left unanswered, up to now.
    static int drops_reported(MeterSimProcess& meter) {
        int drops = 0;
        while (meter.wait_for_report("dropped ", 1s)) ++drops;
        return drops;
    }

    static int rows_reading(const XlsBook& book, const std::string& text) {
        int rows = 0;
        for (int row = 1; row <= book.sheets.at(0).rows; ++row) {
            if (book.row(0, row)[1] == text) ++rows;
        }
        return rows;
    }
};

// Whichever of the word read and the first poll goes out first after CONNECT, each request the
// meter leaves unanswered and the program gives up on is a block of failure rows in the log; the
// one still awaited at DISCONNECT is given up without one.
TEST_P(UnansweredRequestsAgainstSimulator, EachRequestGivenUpIsABlockOfFailureRows) {
    const UnansweredCase& c = GetParam();
    std::vector<std::string> options = c.meter.faults;
    options.push_back("--report-requests");
    MeterSimProcess meter(options);
    w.txtPort.set_text(std::to_string(meter.port()));
    if (c.first == First::word_read) {
        w.SSTab1.set_tab(c.tab);
        w.txtHost.set_text("127.0.0.1");
    } else {
        w.txtHost.set_text("127.0.0.1");
        w.SSTab1.set_tab(c.tab);
        run_events_until([] { return false; }, 80ms);
    }
    w.cmdConnect.click();
    // A word read awaited after the first block was answered came second.
    run_events_until([&] { return w.transport.outstanding.kind != RequestKind::none; }, 1s);
    const bool poll_first =
        w.transport.outstanding.kind == RequestKind::poll_block || w.polling.poll_block_index > 1;
    const std::string went_first = poll_first ? "the poll went first" : "the word read went first";

    // The give-ups come 13 s apart, the first 13 s after CONNECT: time for those the meter
    // brings, and short of the next.
    run_events_until([] { return false; }, std::chrono::seconds(13 * c.meter.give_ups + 3));
    const int still_awaited =
        c.meter.drops_polls && w.transport.outstanding.kind != RequestKind::none ? 1 : 0;
    const XlsBook book = testing::disconnect_and_read_log(w);

    const int unanswered = drops_reported(meter);
    const int given_up = unanswered - still_awaited;
    EXPECT_EQ(given_up, c.meter.give_ups) << unanswered << " left unanswered; " << went_first;
    EXPECT_EQ(rows_reading(book, timeout_text), rows_per_block * given_up) << went_first;
}

const UnansweringMeter drops_word_read{"DropsTheWordRead", {"--drop", "3/0x2200"}, 1, false};
const UnansweringMeter answers_nothing{"AnswersNothing", {"--drop-every", "1"}, 2, true};

// The meter that drops only the word read meets it first: after a poll, the word read goes out
// only when the poll's answer beats the word read's first tick, which a loaded machine does not
// promise (the unit tests pin both orders).
INSTANTIATE_TEST_SUITE_P(
    Meters, UnansweredRequestsAgainstSimulator,
    ::testing::Values(UnansweredCase{drops_word_read, tab_read_only_3x, First::word_read},
                      UnansweredCase{drops_word_read, tab_sag_swell, First::word_read},
                      UnansweredCase{answers_nothing, tab_read_only_3x, First::poll},
                      UnansweredCase{answers_nothing, tab_sag_swell, First::word_read}),
    [](const auto& test) {
        return std::string(test.param.meter.name) + "OnTab" + std::to_string(test.param.tab) +
               (test.param.first == First::poll ? "PollFirst" : "WordReadFirst");
    });

}  // namespace
}  // namespace tarvik
