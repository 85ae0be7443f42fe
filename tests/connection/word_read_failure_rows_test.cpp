#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "connection/assignment_word_read.h"
#include "modbus/transaction_numbering.h"
#include "polling_fixture.h"
#include "support/logged_scans.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::Frame;
using testing::XlsBook;
using testing::XlsRow;

constexpr std::int64_t watchdog_ms = 13'000;
constexpr const char* timeout_text = "TIMEOUT ENCOUNTERED";

const Frame word_read_request = testing::read_request(3, 0x2200, 20);

bool is_word_read(const Frame& request) {
    return testing::unnumbered(request) == word_read_request;
}

bool is_poll(const Frame& request) {
    return request.size() == 12 && request[7] == 4;
}

int start_of(const Frame& request) {
    return request[8] << 8 | request[9];
}

// Which of the two ticks goes first after CONNECT. Typing the address stops the poll tick, and
// entering a measurement tab starts it again, its first beat 100 ms later; CONNECT starts the
// word read, whose first tick comes 50 ms later.
enum class First { word_read, poll };

void PrintTo(First first, std::ostream* out) {
    *out << (first == First::poll ? "the poll first" : "the word read first");
}

// Whether the meter answers a request.
using Answers = std::function<bool(const Frame&)>;

// A meter that answers as soon as a request goes out, each input register pair holding its own
// register number, or leaves it unanswered.
class WordReadFailure : public testing::PollingFixture {
  protected:
    // CONNECT on `tab`, so that the word read or the first poll goes out first.
    void connect_with(First first, int tab = tab_read_only_3x) {
        if (first == First::word_read) {
            connect_on(tab);
            return;
        }
        w.txtHost.set_text(meter_address);
        select_tab(tab);
        loop.advance(60);
        w.cmdConnect.click();
    }

    // Answers the requests that `answers` accepts and notes the others as unanswered.
    void take_new_requests(const Answers& answers) {
        while (answered < socket.sent.size()) {
            const Frame request = socket.sent[answered++];
            if (answers(request)) {
                socket.deliver(testing::meter_reply(request));
            } else {
                unanswered.push_back({answered - 1, loop.elapsed_ms()});
            }
        }
    }

    // Plays the meter for `ms`, answering as take_new_requests does.
    void run(const Answers& answers, std::int64_t ms) {
        for (std::int64_t elapsed = 0; elapsed < ms; elapsed += 10) {
            take_new_requests(answers);
            loop.advance(10);
        }
        take_new_requests(answers);
    }

    // Answers every request until one that `awaited` picks goes out; returns that one,
    // unanswered.
    Frame run_until(const std::function<bool(const Frame&)>& awaited) {
        for (int step = 0; step < 100'000; ++step) {
            while (answered < socket.sent.size()) {
                const Frame request = socket.sent[answered++];
                if (awaited(request)) return request;
                socket.deliver(testing::meter_reply(request));
            }
            loop.advance(10);
        }
        ADD_FAILURE() << "the request awaited never went out";
        return {};
    }

    Frame run_until_polled(int offset) {
        return run_until([offset](const Frame& r) { return is_poll(r) && start_of(r) == offset; });
    }

    std::size_t polls_sent() const {
        return static_cast<std::size_t>(std::ranges::count_if(socket.sent, is_poll));
    }

    // The labels of tab 1's table, each as often as the table has it.
    std::map<std::string, int> tab1_labels() const {
        std::map<std::string, int> labels;
        for (const auto& [row, column] : value_cells(w.ListView1)) {
            ++labels[w.ListView1.cell(row, column - 1)];
        }
        return labels;
    }

    // True when the request the program awaits is one the meter left unanswered and was sent
    // less than the watchdog's 13 s ago: the program cannot have given it up yet.
    bool awaits_a_request_left_unanswered() const {
        if (w.transport.outstanding.kind == RequestKind::none || unanswered.empty()) return false;
        const Unanswered& last = unanswered.back();
        return last.index + 1 == socket.sent.size() &&
               modbus::transaction_id(socket.sent[last.index]) ==
                   w.transport.outstanding.transaction_id &&
               loop.elapsed_ms() - last.noted_at_ms < watchdog_ms;
    }

    // A request the meter left unanswered: where it is among those sent, and when it was seen
    // (within 10 ms of its sending).
    struct Unanswered {
        std::size_t index;
        std::int64_t noted_at_ms;
    };
    std::vector<Unanswered> unanswered;
};

// The rows of the saved log's first sheet whose value reads `text`.
std::vector<XlsRow> rows_reading(const XlsBook& book, const std::string& text) {
    std::vector<XlsRow> rows;
    for (int row = 1; row <= book.sheets.at(0).rows; ++row) {
        if (book.row(0, row)[1] == text) rows.push_back(book.row(0, row));
    }
    return rows;
}

// The rows of the saved log that carry one of `labels`, counted by label.
std::map<std::string, int> label_rows(const XlsBook& book,
                                      const std::map<std::string, int>& labels) {
    std::map<std::string, int> rows;
    for (int row = 1; row <= book.sheets.at(0).rows; ++row) {
        const std::string label = book.row(0, row)[0];
        if (labels.contains(label)) ++rows[label];
    }
    return rows;
}

// How the meter meets the word read.
enum class WordFate { no_reply, invalid_reply, meter_closes, send_fails, refused, busy };

struct HeldUpCase {
    const char* name;
    First first;
    WordFate fate;
    // The log's rows from `from_row` on, columns A and B: the failure rows in their place.
    int from_row;
    std::vector<std::pair<std::string, std::string>> rows;
    int next_poll;  // where the first poll after the failure starts
};

void PrintTo(const HeldUpCase& c, std::ostream* out) {
    *out << c.name;
}

// Tab 1's first block reads offsets 0 to 38, "Volts1" to "Phase Angle2"; its second 40 to 78,
// "Phase Angle3" to "VArh Export". The start block fills rows 1 to 4, a scan header the five
// rows after it, the last its column headings.
const std::pair<std::string, std::string> headings{"Parameter ", "Value"};

// The rows `before`, then one saying `text` for each parameter of the first block.
std::vector<std::pair<std::string, std::string>> first_block(
    const std::string& text, std::vector<std::pair<std::string, std::string>> before = {}) {
    for (const char* label :
         {"Volts1", "Volts2", "Volts3", "Current1", "Current2",     "Current3",    "Watt1",
          "Watt2",  "Watt3",  "VA1",    "VA2",      "VA3",          "VAR1",        "VAR2",
          "VAR3",   "PF1",    "PF2",    "PF3",      "Phase Angle1", "Phase Angle2"}) {
        before.emplace_back(label, text);
    }
    return before;
}

// The first block's last value, a row saying `text` for each parameter of the second block, and
// the third block's first value.
std::vector<std::pair<std::string, std::string>> second_block(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> rows{{"Phase Angle2", "30039"}};
    for (const char* label :
         {"Phase Angle3", "Volts Avg", "Volts Sum", "Current Avg",   "Current Sum",
          "Watts Avg",    "Watts Sum", "VA Avg",    "VA Sum",        "VAr Avg",
          "VAr Sum",      "PF Avg",    "PF Sum",    "Ph. Angle Avg", "Ph. Angle Sum",
          "Frequency",    "Wh Import", "Wh Export", "VArh Import",   "VArh Export"}) {
        rows.emplace_back(label, text);
    }
    rows.emplace_back("VAh", "30081");
    return rows;
}

class WordReadHoldingUpABlock : public WordReadFailure,
                                public ::testing::WithParamInterface<HeldUpCase> {
  protected:
    // The word read goes out, after the first block when the poll goes first, and meets its fate.
    void fail_the_word_read() {
        const HeldUpCase& c = GetParam();
        connect_with(c.first);
        if (c.fate == WordFate::send_fails) {
            socket.fail_sends = true;
            loop.advance(50);
            socket.fail_sends = false;
            ASSERT_EQ(polls_sent(), 0U) << "the word read's tick came first";
            return;
        }
        const Frame word = run_until(is_word_read);
        ASSERT_EQ(polls_sent(), c.first == First::poll ? 1U : 0U);
        switch (c.fate) {
            case WordFate::no_reply:
                loop.advance(watchdog_ms);
                break;
            case WordFate::invalid_reply:
                socket.deliver(testing::answering(word, testing::read_reply(4, Frame(40, 0))));
                break;
            case WordFate::meter_closes:
                socket.close_from_meter();
                break;
            case WordFate::refused:
                socket.deliver(testing::answering(word, testing::exception_reply(3, 2)));
                break;
            case WordFate::busy:
                socket.deliver(testing::answering(word, testing::exception_reply(3, 5)));
                break;
            case WordFate::send_fails:
                break;
        }
    }
};

TEST_P(WordReadHoldingUpABlock, FailsAsThatBlockWhichIsThenSkipped) {
    const HeldUpCase& c = GetParam();
    fail_the_word_read();
    const Frame next = run_until([](const Frame& r) { return is_poll(r); });
    EXPECT_EQ(start_of(next), c.next_poll);
    socket.deliver(testing::meter_reply(next));
    // The rest of the scan, up to the next scan's first block, which is left unanswered.
    socket.deliver(testing::meter_reply(run_until_polled(550)));
    run_until_polled(0);

    const XlsBook book = testing::disconnect_and_read_log(w);
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        const int row = c.from_row + static_cast<int>(i);
        const XlsRow cells = book.row(0, row);
        EXPECT_EQ(std::make_pair(cells[0], cells[1]), c.rows[i]) << "row " << row;
    }
    // The scan is whole: each parameter once, with a value or the failure.
    const std::map<std::string, int> labels = tab1_labels();
    EXPECT_EQ(label_rows(book, labels), labels);
}

INSTANTIATE_TEST_SUITE_P(
    Fates, WordReadHoldingUpABlock,
    ::testing::Values(
        HeldUpCase{"NoReplyAtConnect", First::word_read, WordFate::no_reply, 9,
                   first_block(timeout_text, {headings}), 40},
        HeldUpCase{"NoReplyAfterTheFirstBlock", First::poll, WordFate::no_reply, 29,
                   second_block(timeout_text), 80},
        HeldUpCase{"InvalidReplyAtConnect", First::word_read, WordFate::invalid_reply, 9,
                   first_block("INVALID REPLY FROM DEVICE", {headings}), 40},
        HeldUpCase{"MeterClosesAfterTheFirstBlock", First::poll, WordFate::meter_closes, 29,
                   second_block("DEVICE DISCONNECTED"), 80},
        HeldUpCase{"SendFailsAtConnect", First::word_read, WordFate::send_fails, 9,
                   first_block("DEVICE DISCONNECTED", {headings}), 40},
        // As a refused first block: its rows follow the start block.
        HeldUpCase{
            "RefusedAtConnect", First::word_read, WordFate::refused, 4,
            first_block("Exception : 02 Illegal Data Address", {{"Start Time:", "10:00:00"}}), 40},
        HeldUpCase{"RefusedAfterTheFirstBlock", First::poll, WordFate::refused, 29,
                   second_block("Exception : 02 Illegal Data Address"), 80},
        // As a first block the meter is too busy for: a notice, and the block asked for again.
        HeldUpCase{"MeterBusyAtConnect",
                   First::word_read,
                   WordFate::busy,
                   9,
                   {{"Exception : 05 Slave Device Busy", ""}, {"", ""}, {"", ""}},
                   0}),
    [](const auto& test) { return std::string(test.param.name); });

// CONNECT starts the word read at a scan's first block; one that goes out at a scan's end, past
// its last block, holds up the next scan's first.
TEST_F(WordReadFailure, AtAScansEndItFailsAsTheNextScansFirstBlock) {
    connect_with(First::word_read);
    socket.deliver(testing::meter_reply(run_until_polled(550)));
    start_assignment_word_read(w);
    run_until(is_word_read);
    ASSERT_EQ(polls_sent(), 19U) << "no poll since the scan's last block";
    loop.advance(watchdog_ms);
    EXPECT_EQ(start_of(run_until([](const Frame& r) { return is_poll(r); })), 40);

    const XlsBook book = testing::disconnect_and_read_log(w);
    // The first scan's header and 271 rows follow the start block, the last at offset 566; the
    // next scan's header after them.
    const std::vector<std::pair<std::string, std::string>> rows =
        first_block(timeout_text, {{"ITHD F L3", "30567"},
                                   {"", ""},
                                   {"Query", "2.0"},
                                   {"response ", "2.0"},
                                   {"", ""},
                                   headings});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const XlsRow cells = book.row(0, 280 + static_cast<int>(i));
        EXPECT_EQ(std::make_pair(cells[0], cells[1]), rows[i]) << "row " << 280 + i;
    }
}

// The window opens on tab 7 without entering it: CONNECT there polls its blocks, which need no
// assignment words, so a refused word read is not asked again, each time costing a block.
TEST_F(WordReadFailure, Tab7PollingItsBlocksLogsARefusedWordReadOnceAsTheBlockItHeldUp) {
    connect_on(tab_user_assigned_register);
    std::size_t word_reads = 0;
    for (int step = 0; step < 1000; ++step) {
        while (answered < socket.sent.size()) {
            const Frame request = socket.sent[answered++];
            if (is_word_read(request)) {
                ++word_reads;
                socket.deliver(testing::answering(request, testing::exception_reply(3, 2)));
            } else {
                socket.deliver(testing::meter_reply(request));
            }
        }
        loop.advance(10);
    }
    EXPECT_EQ(word_reads, 1U);

    const std::vector<XlsRow> rows =
        rows_reading(testing::disconnect_and_read_log(w), "Exception : 02 Illegal Data Address");
    ASSERT_EQ(rows.size(), 20U);
    EXPECT_EQ(rows.front()[0], "Volts1");
    EXPECT_EQ(rows.back()[0], "Phase Angle2");
}

// The two meters: one that never answers the word read, one that stopped answering anything
// just before CONNECT.
struct UnansweringMeter {
    const char* name;
    Answers answers;
    int give_ups_in_30s;  // 13 s each, one after the other
};

void PrintTo(const UnansweringMeter& meter, std::ostream* out) {
    *out << meter.name;
}

const UnansweringMeter drops_the_word_read{
    "DropsTheWordRead", [](const Frame& request) { return !is_word_read(request); }, 1};
const UnansweringMeter answers_nothing{"AnswersNothing", [](const Frame&) { return false; }, 2};

class FailuresAgainstUnansweredRequests
    : public WordReadFailure,
      public ::testing::WithParamInterface<std::tuple<UnansweringMeter, int, First>> {};

// Whichever tick goes first, every request the meter leaves unanswered and the program gives up
// on leaves a block of failure rows; the blocks it can fall on here, the first two of tab 1 and
// of tab 4, hold 20 parameters each. The request still awaited at DISCONNECT is given up
// without one.
TEST_P(FailuresAgainstUnansweredRequests, EachRequestGivenUpIsABlockOfFailureRows) {
    const auto& [meter, tab, first] = GetParam();
    connect_with(first, tab);
    run(meter.answers, 30'000);
    const std::size_t still_awaited = awaits_a_request_left_unanswered() ? 1 : 0;

    const XlsBook book = testing::disconnect_and_read_log(w);
    const std::size_t given_up = unanswered.size() - still_awaited;
    EXPECT_EQ(given_up, static_cast<std::size_t>(meter.give_ups_in_30s));
    EXPECT_EQ(rows_reading(book, timeout_text).size(), 20 * given_up)
        << given_up << " requests given up";
}

std::string meter_tab_and_first(
    const ::testing::TestParamInfo<FailuresAgainstUnansweredRequests::ParamType>& info) {
    const auto& [meter, tab, first] = info.param;
    return std::string(meter.name) + "OnTab" + std::to_string(tab) +
           (first == First::poll ? "PollFirst" : "WordReadFirst");
}

INSTANTIATE_TEST_SUITE_P(Meters, FailuresAgainstUnansweredRequests,
                         ::testing::Combine(::testing::Values(drops_the_word_read, answers_nothing),
                                            ::testing::Values(tab_read_only_3x, tab_sag_swell),
                                            ::testing::Values(First::word_read, First::poll)),
                         meter_tab_and_first);

// The meter is silent from CONNECT at 23:59:50 on: the word read is given up at 00:00:03, and its
// rows are the new day's first.
TEST_F(WordReadFailure, GivenUpAfterMidnightItBeginsTheNewDaysWorkbook) {
    loop.set_clock({2026, 12, 14, 23, 59, 50});
    connect_with(First::word_read);
    const std::filesystem::path opened = w.excel_address.text();
    run_until(is_word_read);
    loop.advance(watchdog_ms);
    const std::filesystem::path new_day = w.excel_address.text();
    EXPECT_EQ(new_day.filename(), "12.15.2026_00.00.03.xls");

    const XlsBook book = testing::disconnect_and_read_log(w);
    const std::vector<XlsRow> rows = rows_reading(book, timeout_text);
    ASSERT_EQ(rows.size(), 20U);
    EXPECT_EQ(rows.front(), (XlsRow{"Volts1", timeout_text, "2026-12-15", "00:00:03"}));
    EXPECT_EQ(testing::read_xls(opened).sheets.at(0).rows, 4) << "the start block alone";
}

}  // namespace
}  // namespace tarvik
