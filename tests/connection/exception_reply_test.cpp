/*
 * Drives exception replies through PollingFixture and show_exception_reply. A poll of block 2 on
 * the read-only 3x tab is refused with each code, and each refusal must put that code's text on
 * the status line and leave the block's cells empty. Polling then moves to block 3, and the block
 * logs one row per parameter carrying the text; among the codes tried, code 5 on block 1 re-asks
 * the same block. Separate cases check where the text goes on tab 0, which is the transaction box,
 * and on tab 3, which is a message box.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "connection/exception_reply.h"
#include "polling_fixture.h"
#include "support/xls_read_back.h"
#include "transport/send_query.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::exception_reply;

// One expected rendering per code: codes 1 to 5 carry a name, the others only the code in two hex
// digits, e.g. 0x0B gives "Exception : 0B".
struct ExceptionCase {
    std::uint8_t code;
    const char* text;
};

// Names a case by its decimal code in gtest output, so 0x0B prints as "code 11".
void PrintTo(const ExceptionCase& exception, std::ostream* out) {
    *out << "code " << int{exception.code};
}

class ExceptionReplies : public testing::PollingFixture,
                         public ::testing::WithParamInterface<ExceptionCase> {};

TEST_P(ExceptionReplies, APollAnsweredWithAnExceptionShowsItsTextAndKeepsTheCells) {
    connect_on(tab_read_only_3x);
    send_block_unanswered(2);
    // Seeded text shows that the status line is replaced, not appended to.
    w.ipaddress_check_for_3x.set_text("earlier text");

    // exception_reply(4, code) answers the awaited function 4 read with that exception code.
    answer_last_sent(exception_reply(4, GetParam().code));

    EXPECT_TRUE(w.ipaddress_check_for_3x.visible());
    EXPECT_EQ(w.ipaddress_check_for_3x.text(), GetParam().text);
    // Row 21 lies in the refused block and stays blank, since an exception writes no value into
    // the list.
    EXPECT_EQ(w.ListView1.cell(21, 2), "");
    EXPECT_EQ(w.polling.poll_block_index, 3) << "the next tick asks for the next block";
    EXPECT_FALSE(w.transport.data_recieve);
    EXPECT_FALSE(w.polling.polling_3x);
    EXPECT_EQ(dialogs.shown.size(), 1U) << "only the tab's reminder";
}

// Code 4's shown text ends in a space, unlike its logged text below; names use the decimal code,
// so 0x0B runs as Code11 and 0xFF as Code255.
INSTANTIATE_TEST_SUITE_P(Codes, ExceptionReplies,
                         ::testing::Values(ExceptionCase{1, "Exception : 01 Illegal Function"},
                                           ExceptionCase{2, "Exception : 02 Illegal Data Address"},
                                           ExceptionCase{3, "Exception : 03 Illegal Data Value"},
                                           ExceptionCase{4, "Exception : 04 Slave Device Failure "},
                                           ExceptionCase{5, "Exception : 05 Slave Device Busy"},
                                           ExceptionCase{7, "Exception : 07"},
                                           ExceptionCase{0x0B, "Exception : 0B"},
                                           ExceptionCase{0xFF, "Exception : FF"}),
                         [](const auto& test) { return "Code" + std::to_string(test.param.code); });

struct LoggedException {
    std::uint8_t code;
    const char* logged;
};

void PrintTo(const LoggedException& exception, std::ostream* out) {
    *out << "code " << int{exception.code};
}

class LoggedExceptions : public testing::PollingFixture,
                         public ::testing::WithParamInterface<LoggedException> {};

// Block 2 of tab 1 holds offsets 40 to 78: "Phase Angle3" to "VArh Export".
TEST_P(LoggedExceptions, EachParameterOfTheRefusedBlockGetsARowWithTheException) {
    connect_on(tab_read_only_3x);
    send_block_unanswered(2);
    answer_last_sent(exception_reply(4, GetParam().code));
    // One more 150 ms tick passes before the session ends; the workbook path is taken before the
    // cmdConnect click, and wait_for_saves lets the save finish.
    run_meter(150);
    const std::filesystem::path location = w.excel_address.text();
    w.cmdConnect.click();
    wait_for_saves();

    const testing::XlsBook book = testing::read_xls(location);
    std::vector<testing::XlsRow> rows;
    // Rows start at 1, past row 0, and column 1 is the value cell compared with the logged text.
    for (int row = 1; row <= book.sheets.at(0).rows; ++row) {
        if (book.row(0, row)[1] == GetParam().logged) rows.push_back(book.row(0, row));
    }
    // Block 2 asks for 40 registers from offset 40, two per parameter, so 20 rows result: offsets
    // 40, 42 and so on up to 78.
    ASSERT_EQ(rows.size(), 20U);
    EXPECT_EQ(rows.front()[0], "Phase Angle3");
    EXPECT_EQ(rows.back()[0], "VArh Export");
}

INSTANTIATE_TEST_SUITE_P(
    Codes, LoggedExceptions,
    ::testing::Values(LoggedException{2, "Exception : 02 Illegal Data Address"},
                      LoggedException{3, "Exception : 03 Illegal Data Value"},
                      LoggedException{4, "Exception : 04 Slave Device Failure"},
                      LoggedException{0x0B, "Exception : 0B"}),
    [](const auto& test) { return "Code" + std::to_string(test.param.code); });

// Code 6 on block 1 moves on to block 2 as the other codes do, while code 5 leaves
// poll_block_index at 1 so the same block is asked again.
TEST_F(ExceptionReplies, ABusyMeterAtTheFirstBlockIsAskedForTheFirstBlockAgain) {
    connect_on(tab_read_only_3x);
    send_block_unanswered(1);
    answer_last_sent(exception_reply(4, 6));
    EXPECT_EQ(w.polling.poll_block_index, 2);
    send_block_unanswered(1);
    answer_last_sent(exception_reply(4, 5));
    EXPECT_EQ(w.polling.poll_block_index, 1);
}

// The setup page's reply step calls this for an exception to SEND.
TEST_F(ExceptionReplies, OnTab0TheSetupStatusBoxShowsTheText) {
    select_tab(tab_read_write_4x);
    w.transport.holding_register_request = true;
    show_exception_reply(w, 4);
    EXPECT_EQ(w.transaction.text(), "Exception : 04 Slave Device Failure ");
    // On tab 0 the text goes only to the transaction box, and no dialog is raised.
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ExceptionReplies, OnTab3AMessageBoxShowsTheText) {
    w.txtHost.set_text(meter_address);
    select_tab(tab_user_assignable_mapping);
    w.mapping.uar_read_pending = true;
    send_query(w, 0, 0);
    // With uar_read_pending set, send_query reads 20 holding registers (function 3) from 0x2200 as
    // transaction 1.
    ASSERT_EQ(last_sent(), testing::numbered(testing::read_request(3, 0x2200, 20), 1));
    // Refused with code 2, and answered with function 3 to match the request.
    answer_last_sent(exception_reply(3, 2));
    ASSERT_EQ(dialogs.shown.size(), 1U);
    EXPECT_EQ(dialogs.shown[0].caption, "Exception");
    EXPECT_EQ(dialogs.shown[0].text, "Exception : 02 Illegal Data Address");
}

}  // namespace
}  // namespace tarvik
