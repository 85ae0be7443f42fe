#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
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
    // What the meter reported of a request, and when the test read it: a moment after the
    // request was sent.
    struct Report {
        std::string line;
        std::chrono::steady_clock::time_point seen;
    };

    // Runs the window's events for `duration`, taking the meter's reports as they come.
    void run_taking_reports(MeterSimProcess& meter, std::chrono::milliseconds duration) {
        run_events_until(
            [&] {
                take_reports(meter);
                return false;
            },
            duration);
    }

    void take_reports(MeterSimProcess& meter) {
        while (std::optional<std::string> line = meter.wait_for_report("/", 0ms)) {
            reports.push_back({*line, std::chrono::steady_clock::now()});
        }
    }

    int drops_reported() const {
        return static_cast<int>(std::ranges::count_if(
            reports, [](const Report& report) { return report.line.starts_with("dropped "); }));
    }

    // True when the request the program awaits is the last the meter saw, which it left
    // unanswered less than the program's 13 s give-up ago: the program cannot have given it up
    // yet.
    bool awaits_a_request_left_unanswered() const {
        const OutstandingRequest& awaited = w.transport.outstanding;
        if (awaited.kind == RequestKind::none || reports.empty()) return false;
        const Report& last = reports.back();
        return last.line.starts_with("dropped " + std::to_string(awaited.function) + "/") &&
               std::chrono::steady_clock::now() - last.seen < 13s;
    }

    std::vector<Report> reports;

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
    run_taking_reports(meter, std::chrono::seconds(13 * c.meter.give_ups + 3));
    const int still_awaited = awaits_a_request_left_unanswered() ? 1 : 0;
    const int unanswered = drops_reported();
    const XlsBook book = testing::disconnect_and_read_log(w);

    const int given_up = unanswered - still_awaited;
    EXPECT_EQ(given_up, c.meter.give_ups) << unanswered << " left unanswered; " << went_first;
    EXPECT_EQ(rows_reading(book, timeout_text), rows_per_block * given_up) << went_first;
}

const UnansweringMeter drops_word_read{"DropsTheWordRead", {"--drop", "3/0x2200"}, 1};
const UnansweringMeter answers_nothing{"AnswersNothing", {"--drop-every", "1"}, 2};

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
