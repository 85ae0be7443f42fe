/*
 * Checks what a poll of block 2 on the read-only 3x tab logs when it fails, for each way the meter
 * can fail it. The fates are no reply until the 13 s watchdog, a reply with the wrong unit,
 * function, byte count or length field, the meter closing the link, and a refused connect. Each
 * fate must set the status line, then write exactly 20 rows of its failure text into the saved
 * workbook, from "Phase Angle3" to "VArh Export", and no row with either of the other two failure
 * texts. A last case shows that a poll which cannot be sent is also logged as a lost meter.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "polling_fixture.h"
#include "support/xls_read_back.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::Frame;
using testing::XlsBook;
using testing::XlsRow;

// What becomes of the connection a block awaits its reply on.
enum class Link { stays, closed_by_meter, connect_refused };

// How the meter meets block 2 of tab 1 (offsets 40 to 78, "Phase Angle3" to "VArh Export").
struct BlockFate {
    // Serves as the test name through the instantiation's name generator, and is printed by
    // PrintTo.
    const char* name;
    Frame reply;  // empty: no reply at all
    // The expected status line, with the leading spaces the program puts before these failure
    // texts.
    const char* status;
    // The expected value cell of each logged row; no reply shows DEVICE DISCONNECTED on screen but
    // logs TIMEOUT ENCOUNTERED.
    const char* logged;
    // Defaults to stays, so only the two link fates set it.
    Link link = Link::stays;
};

void PrintTo(const BlockFate& fate, std::ostream* out) {
    *out << fate.name;
}

// A well-formed answer to block 2's request, which the fates then spoil one byte at a time.
Frame block_2_reply() {
    return testing::meter_reply(testing::read_request(4, 40, 40));
}

// Takes the frame by value, so each fate spoils its own copy of block_2_reply(); at must lie
// inside the frame.
Frame with_byte(Frame frame, std::size_t at, std::uint8_t value) {
    frame[at] = value;
    return frame;
}

class FailureRowsOfABlock : public testing::PollingFixture,
                            public ::testing::WithParamInterface<BlockFate> {
  protected:
    // The rows of the saved log whose value cell reads `text`.
    static std::vector<XlsRow> rows_reading(const XlsBook& book, const std::string& text) {
        std::vector<XlsRow> rows;
        for (int row = 1; row <= book.sheets.at(0).rows; ++row) {
            if (book.row(0, row)[1] == text) rows.push_back(book.row(0, row));
        }
        return rows;
    }
};

TEST_P(FailureRowsOfABlock, SayWhatTheStatusLineSays) {
    connect_on(tab_read_only_3x);
    send_block_unanswered(2);
    // Link fates act at once with no reply; the others keep the link up and either wait or
    // deliver.
    switch (GetParam().link) {
        case Link::stays:
            break;
        case Link::closed_by_meter:
            socket.close_from_meter();
            break;
        case Link::connect_refused:
            socket.refuse_connection();
            break;
    }
    if (GetParam().link != Link::stays) {
        // A closed or refused link must set the status during the event itself, before any time
        // passes.
        EXPECT_EQ(w.ipaddress_check_for_3x.text(), GetParam().status) << "said at once";
    } else if (GetParam().reply.empty()) {
        // 13000 ms reaches the reply watchdog, which turns the silence into the lost-meter status.
        run_silent_meter(13000);
    } else {
        socket.deliver(GetParam().reply);
    }
    EXPECT_EQ(w.ipaddress_check_for_3x.text(), GetParam().status);
    // The next tick adds no failure: it polls the next block, or waits out a refused connect.
    run_meter(150);
    const std::filesystem::path location = w.excel_address.text();
    w.cmdConnect.click();
    wait_for_saves();

    const XlsBook book = testing::read_xls(location);
    // Reading the workbook back must raise no warnings, with the failure rows in it.
    EXPECT_TRUE(book.warnings.empty());
    const std::vector<XlsRow> rows = rows_reading(book, GetParam().logged);
    ASSERT_EQ(rows.size(), 20U);
    EXPECT_EQ(rows.front()[0], "Phase Angle3");
    EXPECT_EQ(rows.back()[0], "VArh Export");
    // The loop variable is a std::string, so == compares text, not the pointer held in the fate.
    for (const std::string other :
         {"TIMEOUT ENCOUNTERED", "INVALID REPLY FROM DEVICE", "DEVICE DISCONNECTED"}) {
        if (other == GetParam().logged) continue;
        EXPECT_TRUE(rows_reading(book, other).empty()) << other;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fates, FailureRowsOfABlock,
    ::testing::Values(
        BlockFate{"NoReply", {}, "        DEVICE DISCONNECTED", "TIMEOUT ENCOUNTERED"},
        BlockFate{"AnotherUnitsReply", with_byte(block_2_reply(), 6, 7),
                  "        INVALID REPLY FROM DEVICE", "INVALID REPLY FROM DEVICE"},
        BlockFate{"AnotherFunction", with_byte(block_2_reply(), 7, 3),
                  "        INVALID REPLY FROM DEVICE", "INVALID REPLY FROM DEVICE"},
        BlockFate{"WrongByteCount", testing::read_reply(4, Frame(76, 0x41)),
                  "        INVALID REPLY FROM DEVICE", "INVALID REPLY FROM DEVICE"},
        BlockFate{"OversizedFrame", Frame{0x00, 0x00, 0x00, 0x00, 0x01, 0x2C, 0x01, 0x04, 0xFF},
                  "        INVALID REPLY FROM DEVICE", "INVALID REPLY FROM DEVICE"},
        BlockFate{"MeterClosesTheConnection",
                  {},
                  "        DEVICE DISCONNECTED",
                  "DEVICE DISCONNECTED",
                  Link::closed_by_meter},
        BlockFate{"ConnectRefusedWhileItWaited",
                  {},
                  "        DEVICE DISCONNECTED",
                  "DEVICE DISCONNECTED",
                  Link::connect_refused}),
    [](const auto& test) { return std::string(test.param.name); });

// Block 1 is answered, then sends fail for the 150 ms tick that sends block 2, so block 2's 20
// rows log the lost meter.
TEST_F(FailureRowsOfABlock, AFailedSendIsStillLoggedAsALostMeter) {
    connect_on(tab_read_only_3x);
    send_block_unanswered(1);
    socket.deliver(testing::meter_reply(testing::read_request(4, 0, 40)));
    socket.fail_sends = true;
    loop.advance(150);
    // Restored at once, so only that tick's send fails.
    socket.fail_sends = false;
    EXPECT_EQ(w.ipaddress_check_for_3x.text(), "        DEVICE DISCONNECTED");
    const std::filesystem::path location = w.excel_address.text();
    w.cmdConnect.click();
    wait_for_saves();

    const std::vector<XlsRow> rows =
        rows_reading(testing::read_xls(location), "DEVICE DISCONNECTED");
    ASSERT_EQ(rows.size(), 20U);
    EXPECT_EQ(rows.front()[0], "Phase Angle3");
}

}  // namespace
}  // namespace tarvik
