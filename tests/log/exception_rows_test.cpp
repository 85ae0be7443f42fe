/*
 * Drives tab 1 monitoring until the meter is asked for a chosen block, answers that request with a
 * Modbus exception reply, then reads the saved log back to check the rows the exception left, the
 * block polled next, and that no exception label is bold. A second fixture checks that a workbook
 * whose first entry is an exception still opens with the start block and keeps numbering its
 * queries, and that replies arriving after DISCONNECT add nothing to the closed log and create no
 * other file.
 */
#include <gtest/gtest.h>

#include "log/log_fixture.h"
#include "tables/measurement_tabs.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::Frame;
using testing::XlsBook;
using testing::XlsRow;

// The rows of a query header as the log writes them; the expected rows below use them to find
// where a query header falls.
const XlsRow query_row_1{"", "", "", "Ip address:", "127.0.0.1"};
const XlsRow query_row_2{"Query", "1.0", "", "Port Number:", "502"};
const XlsRow query_row_3{"response ", "1.0"};
// The first row of the end block; each case expects it one blank row after its last row.
const XlsRow end_block{"Connection Termination Timing"};

// A block's rows, each with the exception's text; the table's first label with the date and time.
std::vector<XlsRow> refused_rows(const std::vector<std::string>& labels, const std::string& text,
                                 bool dated = false) {
    // One row per label, label in the first column and the exception text in the second; with
    // `dated`, only the first row also gets the date and time columns.
    std::vector<XlsRow> rows;
    for (const std::string& label : labels) rows.push_back({label, text});
    if (dated) {
        rows.front()[2] = "2026-12-14";
        rows.front()[3] = "10:00:00";
    }
    return rows;
}

struct ExceptionCase {
    const char* name;
    int code;
    int refused_block;         // the offset of the block the meter refuses: tab 1's first or second
    std::vector<XlsRow> rows;  // from the row after the start block or the first block's values
    int next_block;            // the offset of the block asked for next
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const ExceptionCase& c, std::ostream* out) {
    *out << c.name;
}

class ExceptionRows : public testing::LogFixture,
                      public ::testing::WithParamInterface<ExceptionCase> {};

TEST_P(ExceptionRows, AreLoggedByTheirCode) {
    const ExceptionCase& c = GetParam();
    connect();
    // The meter runs until it is asked for the block at refused_block; that request is answered
    // with an exception reply to function 4 carrying the case's code.
    const Frame refused = run_meter_until_asked(c.refused_block);
    answer(refused, testing::exception_reply(4, static_cast<std::uint8_t>(c.code)));
    // Codes 1 and 3 at block 0 move on to 40, refusals at 40 move on to 80, and code 4 at block 0
    // asks for block 0 again.
    EXPECT_EQ(testing::start_offset(run_meter_until_polled()), c.next_block);

    const XlsBook book = disconnect_and_read();
    // A refusal of the first block is logged right after the start block, from row 5; a refusal of
    // the second follows the first block's values, from row 30.
    const int first = c.refused_block == tab1_first_block ? 5 : 30;
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        const int row = first + static_cast<int>(i);
        EXPECT_EQ(book.row(0, row), c.rows[i]) << "row " << row;
    }
    // The end block comes one row after the case's last row, leaving one blank row between them.
    EXPECT_EQ(book.row(0, first + static_cast<int>(c.rows.size()) + 1), end_block);
    // Scans every cell of the first column whose text starts with "Exception", whatever row it is
    // on.
    for (const auto& [address, cell] : book.sheets[0].cells) {
        if (address.starts_with("A") && cell.value.starts_with("Exception")) {
            EXPECT_FALSE(cell.bold) << address;
        }
    }
}

// Six codes; code 4 at the first block logs a query header and a single notice instead of one row
// per label, and asks for the same block again.
INSTANTIATE_TEST_SUITE_P(
    Codes, ExceptionRows,
    ::testing::Values(
        ExceptionCase{
            "IllegalFunctionAtTheFirstBlock", 1, 0,
            refused_rows(testing::first_block_labels(), "Exception : 01 Illegal Function", true),
            40},
        ExceptionCase{
            "IllegalDataAddressLater", 2, 40,
            refused_rows(testing::second_block_labels(), "Exception : 02 Illegal Data Address"),
            80},
        ExceptionCase{"SlaveDeviceFailureAtTheFirstBlockAsksForItAgain",
                      4,
                      0,
                      {query_row_1,
                       query_row_2,
                       query_row_3,
                       {},
                       {"Exception : 04 Slave Device Failure"},
                       {}},
                      0},
        ExceptionCase{
            "SlaveDeviceBusyLaterHasNoDate", 5, 40,
            refused_rows(testing::second_block_labels(), "Exception : 05 Slave Device Busy"), 80},
        ExceptionCase{
            "IllegalDataValueAtTheFirstBlock", 3, 0,
            refused_rows(testing::first_block_labels(), "Exception : 03 Illegal Data Value", true),
            40},
        ExceptionCase{"AnUnnamedCodeLater", 0x0B, 40,
                      refused_rows(testing::second_block_labels(), "Exception : 0B"), 80}),
    [](const auto& test) { return std::string(test.param.name); });

class ExceptionStartHeader : public testing::LogFixture {};

// The rotation at the end of the scan under way an hour after CONNECT leaves a new workbook with
// nothing in it; the meter is busy when the next scan begins.
TEST_F(ExceptionStartHeader, AWorkbookWhoseFirstEntryIsAnExceptionBeginsWithTheStartBlock) {
    connect();
    const auto first = location();
    // A slow meter over an hour reaches the rotation, so the next request for the first block
    // falls in a new, empty workbook, which the location check below confirms.
    run_slow_meter(hour_ms);
    const Frame refused = run_meter_until_asked(tab1_first_block);
    ASSERT_NE(location(), first);
    // Taken before the busy reply, since the start block's time is the time of that refusal.
    const std::string refused_at = loop.time_text(loop.now());
    answer(refused, testing::exception_reply(4, 5));
    // The retry is answered normally, so a scan with values follows the exception notice.
    answer(run_meter_until_asked(tab1_first_block));

    const XlsBook book = disconnect_and_read();
    EXPECT_EQ(book.row(0, 2), (XlsRow{"Connection Established Timing"}));
    EXPECT_EQ(book.row(0, 4), (XlsRow{"Start Time:", refused_at}));
    EXPECT_EQ(book.row(0, 5), query_row_1);
    EXPECT_EQ(book.row(0, 6), query_row_2);
    EXPECT_EQ(book.row(0, 9), query_row_1);
    // The second query header is numbered 2, and the one after the notice 3: the start header and
    // the notice each count as a query.
    EXPECT_EQ(book.row(0, 10), (XlsRow{"Query", "2.0", "", "Port Number:", "502"}));
    EXPECT_EQ(book.row(0, 13), (XlsRow{"Exception : 05 Slave Device Busy"}));
    EXPECT_EQ(book.row(0, 16), (XlsRow{"Query", "3.0", "", "Port Number:", "502"}))
        << "the start header and the notice each number a query";
    EXPECT_EQ(book.row(0, 20)[0], "Volts1");
}

TEST_F(ExceptionStartHeader, NothingIsLoggedWhileTheLogIsClosed) {
    connect();
    answer(run_meter_until_asked(tab1_first_block));
    // The request for block 40 is taken but not answered, so its reply can arrive after the log is
    // closed.
    const Frame on_its_way = run_meter_until_asked(40);
    const auto file = location();
    disconnect();
    // Switching away and back leaves tab 1 shown again, with the closed log's request still
    // unanswered.
    select_tab(tab_sag_swell);
    select_tab(tab_read_only_3x);

    for (const std::uint8_t code : {4, 2}) {
        // Two late exception replies, busy then illegal address, to a request from the closed
        // connection.
        answer(on_its_way, testing::exception_reply(4, code));
    }
    run_meter(15'000);

    const XlsBook book = testing::read_log(file);
    EXPECT_EQ(book.row(0, 29), (XlsRow{"Phase Angle2", "30039"}));
    EXPECT_EQ(book.row(0, 31), end_block);
    // The log ends with the first block's last value at 29 and the end block at 31, with no rows
    // added after the close, and the folder holds only this one file.
    EXPECT_EQ(book.sheets[0].rows, 33);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()),
                            std::filesystem::directory_iterator()),
              1);
}

}  // namespace
}  // namespace tarvik
