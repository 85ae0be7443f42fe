/*
 * Drives the mapping page's READ and WRITE through the fixture's fake socket, dialogs and loop.
 * The tests check the exact frames sent and how reply words fill the selectors. They cover which
 * inputs are refused and with which warning. They also cover how refusals, silence, mismatched
 * echoes and send failures leave the rows, the outstanding request and the connection. Three
 * parameterised suites run the refused writes, the unconfirmed writes and the ways a READ ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assignable/mapping_requests.h"
#include "mapping_page_fixture.h"
#include "transport/meter_connection.h"
#include "transport/send_query.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::Frame;
using testing::ShownWarning;

// MBAP header with transaction 0, protocol 0 and length 6, then unit 1 and function 3, start
// 0x2200 and count 0x0014 (20). testing::numbered fills in the transaction number.
const Frame assignment_read{0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x01, 0x03, 0x22, 0x00, 0x00, 0x14};

class AssignmentRequests : public testing::MappingPageFixture {
  protected:
    std::size_t sent() const { return socket.sent.size(); }
    const Frame& last_sent() const { return socket.sent.back(); }

    // Sends READ and answers it at once with the given words; rows beyond the list get no word.
    void read_back(const std::vector<std::uint16_t>& words) {
        w.read.click();
        socket.deliver(words_reply(words));
    }
};

// Pairs are row and entry, so {5, 7} ticks row 5 and picks entry 7 in its selector.
TEST_F(AssignmentRequests, ReadAsksForTheTwentyWordsAndShowsTheirEntries) {
    tick_and_choose({{5, 7}, {6, 8}});

    w.read.click();

    ASSERT_EQ(socket.sent.size(), 1U);
    // Transaction 1: the first request on the connection READ opens.
    EXPECT_EQ(last_sent(), testing::numbered(assignment_read, 1));
    EXPECT_TRUE(ticked_rows().empty()) << "READ resets the page before it asks";
    EXPECT_EQ(selector(5).list_index(), -1);

    // Word n fills selector n + 1: 0x0000 is entry 0, 0x0006 entry 3, 0x03AA entry 449 and 0x0244
    // entry 270.
    socket.deliver(words_reply({0x0000, 0x0006, 0x03AA, 0x0244}));

    EXPECT_EQ(selector(1).list_index(), 0);
    EXPECT_EQ(selector(1).text(), "Volts 1 - 0x0000");
    EXPECT_EQ(selector(2).list_index(), 3);
    EXPECT_EQ(selector(2).text(), "Current 1 - 0x0006");
    EXPECT_EQ(selector(3).list_index(), 449);
    EXPECT_EQ(selector(4).list_index(), 270);
    for (int row = 1; row <= 20; ++row) {
        EXPECT_FALSE(selector(row).enabled()) << "row " << row;
        EXPECT_EQ(check(row).value(), 0) << "row " << row;
    }
    // Index 2 holds the third word, the one row 3 shows.
    EXPECT_EQ(w.mapping.uar_assignments[2], 0x03AA);
    EXPECT_FALSE(w.mapping.uar_read_pending);
    EXPECT_FALSE(w.mapping.uar_fill_selectors);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(AssignmentRequests, AWordThatNoEntryHasLeavesItsRowWithoutChoice) {
    // Only 0x0006 matches an entry. The other five words, and the rows past the sixth that get no
    // word, all fall back to no choice.
    read_back({0x0006, 0x0001, 0x0052, 0x0FFF, 0xFFFF, 0x0238});
    EXPECT_EQ(selector(1).list_index(), 3);
    for (int row = 2; row <= 20; ++row) {
        EXPECT_EQ(selector(row).list_index(), -1) << "row " << row;
        EXPECT_EQ(selector(row).text(), "Select Parameter") << "row " << row;
    }
}

TEST_F(AssignmentRequests, ReadBackAssignmentsCanBeWrittenBackUnchanged) {
    read_back({0x0048, 0x0244});
    tick(1);
    tick(2);
    // Ticking a row without a choice raises a warning, so none here shows the read-back entries
    // stand as choices.
    EXPECT_TRUE(dialogs.shown.empty()) << "read-back choices count as chosen";

    w.write.click();

    // Transaction 2, since READ's connection stays up. Length 0x0B is 11 bytes after it: unit,
    // function, two address bytes, two count bytes, the byte count 4 and the two words.
    EXPECT_EQ(last_sent(), (Frame{0x00, 0x02, 0x00, 0x00, 0x00, 0x0B, 0x01, 0x10, 0x22, 0x00, 0x00,
                                  0x02, 0x04, 0x00, 0x48, 0x02, 0x44}));
}

TEST_F(AssignmentRequests, WriteSendsTheTickedRowsFromTheFirstOnesRegister) {
    // Entries 0 and 3 stand for words 0x0000 and 0x0006, as the read test shows.
    tick_and_choose({{1, 0}, {2, 3}});

    w.write.click();

    ASSERT_EQ(sent(), 1U);
    EXPECT_EQ(last_sent(), (Frame{0x00, 0x01, 0x00, 0x00, 0x00, 0x0B, 0x01, 0x10, 0x22, 0x00, 0x00,
                                  0x02, 0x04, 0x00, 0x00, 0x00, 0x06}));
    EXPECT_EQ(ticked_rows(), (std::vector<int>{1, 2})) << "the rows wait for the meter's echo";

    // Only the echo of address 0x2200 and count 2 clears the rows and sets uar_byte_count back to
    // 0.
    socket.deliver(write_echo(0x2200, 2));

    EXPECT_TRUE(ticked_rows().empty());
    EXPECT_EQ(selector(1).list_index(), -1);
    EXPECT_EQ(selector(1).text(), "Select Parameter");
    EXPECT_EQ(w.mapping.uar_byte_count, 0);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(AssignmentRequests, WriteOfTwentyRowsIsOneFrameOf53Bytes) {
    // Ticks rows 1 to 20 with entries 430 to 449, one row per call.
    for (int row = 1; row <= 20; ++row) tick_and_choose({{row, 430 + row - 1}});

    w.write.click();

    ASSERT_EQ(sent(), 1U);
    const Frame& frame = last_sent();
    // 53 bytes: 7 of MBAP, then function, address, count and byte count (6), then 20 words (40).
    // Length 0x2F is 47, the 53 bytes less the first six.
    ASSERT_EQ(frame.size(), 53U);
    EXPECT_EQ(
        Frame(frame.begin(), frame.begin() + 13),
        (Frame{0x00, 0x01, 0x00, 0x00, 0x00, 0x2F, 0x01, 0x10, 0x22, 0x00, 0x00, 0x14, 0x28}));
    // Entry 430 is Overcurrent21 min/hr at 0x0384, entry 449 Overcurrent30 dd/mm/yy at 0x03AA.
    EXPECT_EQ(Frame(frame.begin() + 13, frame.begin() + 15), (Frame{0x03, 0x84}));
    EXPECT_EQ(Frame(frame.end() - 2, frame.end()), (Frame{0x03, 0xAA}));
}

TEST_F(AssignmentRequests, AWriteThatStartsLaterAddressesTheFirstTickedRowsRegister) {
    // Row 11 maps to 0x2200 + 10 = 0x220A. Four rows give count 4 and byte count 8, at frame bytes
    // 8 to 12.
    tick_and_choose({{11, 1}, {12, 2}, {13, 3}, {14, 4}});
    w.write.click();
    ASSERT_EQ(sent(), 1U);
    EXPECT_EQ(Frame(last_sent().begin() + 8, last_sent().begin() + 13),
              (Frame{0x22, 0x0A, 0x00, 0x04, 0x08}));
}

// One refused WRITE: the gtest case name, the text typed into txtHost, the rows to tick, and the
// one warning expected.
struct RefusedWrite {
    const char* name;
    const char* address;
    std::vector<std::pair<int, int>> rows;  // entry -1: ticked without a choice
    const char* caption;
    const char* text;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const RefusedWrite& refused, std::ostream* out) {
    *out << refused.name;
}

class RefusedWrites : public AssignmentRequests,
                      public ::testing::WithParamInterface<RefusedWrite> {};

TEST_P(RefusedWrites, SendNothingAndKeepTheRows) {
    const RefusedWrite& refused = GetParam();
    w.txtHost.set_text(refused.address);
    std::vector<int> rows;
    for (const auto& [row, entry] : refused.rows) {
        tick(row);
        if (entry >= 0) selector(row).set_list_index(entry);
        rows.push_back(row);
    }
    // Ticking can show warnings of its own, so only what WRITE shows is counted.
    dialogs.shown.clear();

    w.write.click();

    EXPECT_EQ(sent(), 0U);
    ASSERT_EQ(dialogs.shown.size(), 1U);
    EXPECT_EQ(dialogs.shown[0], (ShownWarning{refused.caption, refused.text}));
    EXPECT_EQ(ticked_rows(), rows);
}

const char* const user_assignable = "User Assignable Registers";

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedWrites,
    ::testing::Values(
        RefusedWrite{"EmptyAddress",
                     "",
                     {{1, 0}, {2, 3}},
                     user_assignable,
                     "Enter IP Address before pressing 'WRITE' "},
        RefusedWrite{
            "InvalidAddress", "300.1.1.1", {{1, 0}, {2, 3}}, user_assignable, "INVALID IPADDRESS "},
        RefusedWrite{"NoRowTicked",
                     "192.168.1.10",
                     {},
                     user_assignable,
                     "Select Parameters  before pressing 'WRITE' "},
        RefusedWrite{"OneRow",
                     "192.168.1.10",
                     {{1, 0}},
                     user_assignable,
                     "Parameters should be assigned in multiple of two i.e. 2,4,6,8....20"},
        RefusedWrite{"ThreeRows",
                     "192.168.1.10",
                     {{1, 0}, {2, 3}, {3, 4}},
                     user_assignable,
                     "Parameters should be assigned in multiple of two i.e. 2,4,6,8....20"},
        RefusedWrite{"GapBetweenTickedRows",
                     "192.168.1.10",
                     {{3, 0}, {7, 3}},
                     user_assignable,
                     "Tick rows that follow one another: the write fills consecutive registers "
                     "from the first ticked row"},
        RefusedWrite{"TickedRowWithoutChoice",
                     "192.168.1.10",
                     {{1, 0}, {2, -1}},
                     user_assignable,
                     "Select a parameter in every ticked row before pressing 'WRITE'"}),
    [](const auto& test) { return std::string(test.param.name); });

// An invalid or empty address is refused before READ resets the page, so row 1 stays ticked.
TEST_F(AssignmentRequests, ReadWithAnInvalidAddressNeitherResetsNorSends) {
    tick_and_choose({{1, 0}});
    w.txtHost.set_text("300.1.1.1");
    w.read.click();
    EXPECT_EQ(sent(), 0U);
    EXPECT_EQ(dialogs.shown.back(), (ShownWarning{user_assignable, "INVALID IPADDRESS "}));
    EXPECT_EQ(ticked_rows(), std::vector<int>{1});

    w.txtHost.set_text("");
    w.read.click();
    EXPECT_EQ(sent(), 0U);
    EXPECT_EQ(dialogs.shown.back(),
              (ShownWarning{user_assignable, "Enter IP Address before pressing 'READ' "}));
}

// How a WRITE can fail to be confirmed, and what the user is shown.
enum class Unconfirmed { exception, no_reply, echo_of_another_write, send_failure };

// How the WRITE ends, and the caption and text it must show.
struct UnconfirmedWrite {
    Unconfirmed outcome;
    ShownWarning shown;
};

void PrintTo(const UnconfirmedWrite& write, std::ostream* out) {
    *out << write.shown.text;
}

class UnconfirmedWrites : public AssignmentRequests,
                          public ::testing::WithParamInterface<UnconfirmedWrite> {};

TEST_P(UnconfirmedWrites, AreShownAndLeaveTheRowsForAnotherTry) {
    tick_and_choose({{1, 0}, {2, 3}});
    // With fail_sends set the frame never goes out, so the outcome needs no further step.
    socket.fail_sends = GetParam().outcome == Unconfirmed::send_failure;

    w.write.click();
    switch (GetParam().outcome) {
        case Unconfirmed::exception:
            socket.deliver(testing::exception_reply(0x10, 2));
            break;
        case Unconfirmed::no_reply:
            // Advancing the loop by 2000 passes with no reply, long enough for the request to be
            // given up.
            loop.advance(2000);
            break;
        case Unconfirmed::echo_of_another_write:
            // An echo of 0x2201 does not repeat the write's start 0x2200, so it counts as an
            // invalid reply.
            socket.deliver(write_echo(0x2201, 2));
            break;
        case Unconfirmed::send_failure:
            break;
    }

    ASSERT_EQ(dialogs.shown.size(), 1U);
    EXPECT_EQ(dialogs.shown[0], GetParam().shown);
    EXPECT_EQ(ticked_rows(), (std::vector<int>{1, 2}));
    EXPECT_EQ(selector(2).list_index(), 3);
    EXPECT_EQ(w.transport.outstanding.kind, RequestKind::none);

    socket.fail_sends = false;
    const int connects = socket.connects;
    w.write.click();
    // Byte 7 is the function code: 0x10 shows a second WRITE frame went out.
    EXPECT_EQ(socket.sent.back()[7], 0x10) << "WRITE can be pressed again";
    // A refusal is an answer and keeps the connection; every other end drops it, so the retry
    // connects.
    if (GetParam().outcome != Unconfirmed::exception) {
        EXPECT_EQ(socket.connects, connects + 1) << "the next WRITE connects anew";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, UnconfirmedWrites,
    ::testing::Values(UnconfirmedWrite{Unconfirmed::exception,
                                       {"Exception", "Exception : 02 Illegal Data Address"}},
                      UnconfirmedWrite{Unconfirmed::no_reply,
                                       {"User Assignable Registers", "DEVICE DISCONNECTED"}},
                      UnconfirmedWrite{Unconfirmed::echo_of_another_write,
                                       {"User Assignable Registers", "INVALID REPLY FROM DEVICE"}},
                      UnconfirmedWrite{Unconfirmed::send_failure,
                                       {"User Assignable Registers", "DEVICE DISCONNECTED"}}));

// How a READ can end; after each the flag that turns a read into the 0x2200 read is down.
enum class ReadEnd { words, exception, no_reply, send_failure, tab_entry };

class ReadEnds : public AssignmentRequests, public ::testing::WithParamInterface<ReadEnd> {};

// A send failure clears the pending READ at once; every other case leaves it pending until its
// end.
TEST_P(ReadEnds, ClearThePendingReadAndLeaveThePageUsable) {
    socket.fail_sends = GetParam() == ReadEnd::send_failure;
    w.read.click();
    EXPECT_EQ(w.mapping.uar_read_pending, GetParam() != ReadEnd::send_failure);
    switch (GetParam()) {
        case ReadEnd::words:
            socket.deliver(words_reply({}));
            break;
        case ReadEnd::exception:
            socket.deliver(testing::exception_reply(3, 2));
            break;
        case ReadEnd::no_reply:
            loop.advance(2000);
            break;
        case ReadEnd::send_failure:
            break;
        case ReadEnd::tab_entry:
            w.SSTab1.set_tab(tab_read_write_4x);
            break;
    }
    socket.fail_sends = false;

    EXPECT_FALSE(w.mapping.uar_read_pending);
    EXPECT_FALSE(w.mapping.uar_fill_selectors);
    EXPECT_EQ(w.transport.outstanding.kind, RequestKind::none);
    // Another page's holding-register read goes out as itself, connected as a press connects.
    w.transport.holding_register_request = true;
    connection_check(w);
    ASSERT_TRUE(send_query(w, 0x0046, 2));
    // After an answer the READ's connection goes on; the other ends connect afresh.
    const bool answered = GetParam() == ReadEnd::words || GetParam() == ReadEnd::exception;
    // Transaction 2 on READ's kept connection, 1 on a fresh one, since numbering restarts per
    // connection. The 0x0046 address shows the read is not turned into the 0x2200 read.
    EXPECT_EQ(last_sent(), (Frame{0x00, static_cast<std::uint8_t>(answered ? 2 : 1), 0x00, 0x00,
                                  0x00, 0x06, 0x01, 0x03, 0x00, 0x46, 0x00, 0x02}));
}

INSTANTIATE_TEST_SUITE_P(Ends, ReadEnds,
                         ::testing::Values(ReadEnd::words, ReadEnd::exception, ReadEnd::no_reply,
                                           ReadEnd::send_failure, ReadEnd::tab_entry));

TEST_F(AssignmentRequests, AReadThatGetsNoReplyIsReportedAndThePageEnteredAgain) {
    w.read.click();
    loop.advance(2000);
    ASSERT_EQ(dialogs.shown.size(), 1U);
    // The caption is that of the 4x page, even though the READ came from the mapping page.
    EXPECT_EQ(dialogs.shown[0], (ShownWarning{"Read/Write (4x) Registers", "DEVICE DISCONNECTED"}));
    EXPECT_FALSE(socket.connected) << "the next press connects itself";

    w.read.click();
    socket.deliver(words_reply({0x0006}));
    EXPECT_EQ(selector(1).list_index(), 3);
}

TEST_F(AssignmentRequests, ARefusedReadIsShownAndLeavesThePageReset) {
    tick_and_choose({{1, 5}});
    w.read.click();
    // Function 3 refused with code 2; the page was reset before the frame went out, so it stays
    // reset.
    socket.deliver(testing::exception_reply(3, 2));
    ASSERT_EQ(dialogs.shown.size(), 1U);
    EXPECT_EQ(dialogs.shown[0], (ShownWarning{"Exception", "Exception : 02 Illegal Data Address"}));
    EXPECT_TRUE(ticked_rows().empty());
    EXPECT_EQ(selector(1).list_index(), -1);
}

TEST_F(AssignmentRequests, ARefusalWithAnUnnamedCodeIsShownByItsNumber) {
    w.read.click();
    // Code 0x0B has no name, so both refusals show only the two hex digits. The rows WRITE ticked
    // stay.
    socket.deliver(testing::exception_reply(3, 0x0B));
    tick_and_choose({{1, 0}, {2, 3}});
    w.write.click();
    socket.deliver(testing::exception_reply(0x10, 0x0B));
    EXPECT_EQ(dialogs.shown, (std::vector<ShownWarning>{{"Exception", "Exception : 0B"},
                                                        {"Exception", "Exception : 0B"}}));
    EXPECT_EQ(ticked_rows(), (std::vector<int>{1, 2}));
}

TEST_F(AssignmentRequests, AfterReadNothingOverwritesTheUsersChoices) {
    w.SSTab1.set_tab(tab_read_only_3x);
    // CONNECT on tab 1 starts monitoring, which reads the assignment words on Timer5.
    w.cmdConnect.click();
    ASSERT_TRUE(w.Timer5.enabled()) << "monitoring reads the assignment words";
    w.SSTab1.set_tab(tab_user_assignable_mapping);
    EXPECT_FALSE(w.Timer5.enabled());

    read_back({0x0006, 0x0008});
    tick(1);
    selector(1).set_list_index(40);
    const std::size_t frames = sent();

    // Advancing the loop by 5000 covers several timer intervals without a word read replacing
    // choices.
    loop.advance(5000);

    EXPECT_EQ(sent(), frames) << "no word read goes out on tab 3";
    EXPECT_EQ(selector(1).list_index(), 40);
    // Row 2 keeps entry 4, read back from 0x0008, because nothing reads again.
    EXPECT_EQ(selector(2).list_index(), 4);
}

TEST_F(AssignmentRequests, ComboAssignementIgnoresRowsOutsideThePage) {
    // The row argument counts from 0, so 19 is selector 20. The calls with 20 and -1 fall outside
    // rows 0 to 19 and change nothing.
    combo_assignement(w, 19, 12);
    EXPECT_EQ(selector(20).list_index(), 12);
    combo_assignement(w, 20, 12);
    combo_assignement(w, -1, 12);
    for (int row = 1; row < 20; ++row) EXPECT_EQ(selector(row).list_index(), -1) << row;
}

}  // namespace
}  // namespace tarvik
