/*
 * Checks the log workbook a connection writes: where CONNECT puts it, the start block, header,
 * value rows and end block that DISCONNECT saves, the name each new log takes, and what closing
 * the window does to an open log. Each test drives the window through the LogFixture helpers,
 * answering or ignoring the meter's polls, then reads the file back with read_log, so any reader
 * warning fails the test too.
 */
#include <gtest/gtest.h>

#include "log/log_fixture.h"
#include "platform/workbook/application.h"
#include "tables/measurement_tabs.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::read_log;
using testing::XlsBook;
using testing::XlsRow;

// One-cell row that opens the end block; it sits two rows above the sheet's last row.
const XlsRow end_block{"Connection Termination Timing"};

class LogWorkbook : public testing::LogFixture {};

TEST_F(LogWorkbook, ConnectOpensAHiddenWorkbookAndTheHourlyTickInTheLogFolder) {
    connect();

    EXPECT_EQ(location(), generated("12.14.2026_10.00.00.xls"));
    EXPECT_TRUE(std::filesystem::is_directory(w.log_folder));
    ASSERT_NE(w.log.excel_application, nullptr);
    EXPECT_FALSE(w.log.excel_application->visible());
    EXPECT_TRUE(w.Timer2.enabled());
    // Ticks 36000 ms apart; a hundred of them span one hour.
    EXPECT_EQ(w.Timer2.interval(), 36000);
}

TEST_F(LogWorkbook, DisconnectSavesStartBlockAndEndBlockUnderTheGeneratedName) {
    connect();
    answer(run_meter_until_asked(tab1_first_block));
    run_meter_until_asked(40);
    run_silent_meter(12'000);

    const XlsBook book = disconnect_and_read();
    ASSERT_EQ(book.sheets.size(), 3u);
    // Row 1 stays empty; the start block begins at row 2.
    EXPECT_EQ(book.row(0, 1), XlsRow{});
    EXPECT_EQ(book.row(0, 2), (XlsRow{"Connection Established Timing"}));
    EXPECT_EQ(book.row(0, 3), (XlsRow{"Start Date:", "2026-12-14"}));
    EXPECT_EQ(book.row(0, 4), (XlsRow{"Start Time:", "10:00:00"}));
    // The labels and values of the start block are bold.
    for (const char* address : {"A2", "A3", "B3", "A4", "B4"}) {
        EXPECT_TRUE(book.cell(0, address).bold) << address;
    }
    // Start date and time are stored as date and time cells, not as text.
    EXPECT_EQ(book.cell(0, "B3").kind, "date");
    EXPECT_EQ(book.cell(0, "B4").kind, "time");

    // Start block, a five-row header, the first block's twenty values, then the end block.
    const int end = 4 + 5 + 20;
    // With end = 29, row 30 is left blank and rows 31 to 33 hold the end block, so the sheet stops
    // at row 33.
    EXPECT_EQ(book.row(0, end + 1), XlsRow{});
    EXPECT_EQ(book.row(0, end + 2), end_block);
    EXPECT_EQ(book.row(0, end + 3), (XlsRow{"Stop Date:", "2026-12-14"}));
    EXPECT_EQ(book.row(0, end + 4), (XlsRow{"Stop Time:", "10:00:12"}));
    EXPECT_EQ(book.sheets[0].rows, end + 4);
    EXPECT_TRUE(book.cell(0, "B" + std::to_string(end + 4)).bold);
    EXPECT_TRUE(log_messages().empty());
}

TEST_F(LogWorkbook, TheNextConnectStartsANewLogFromItsFirstRowAndQuery) {
    connect();
    const auto first = location();
    run_meter(5000);
    disconnect();
    EXPECT_TRUE(w.Timer2.enabled()) << "the hourly tick runs on after DISCONNECT";

    // 5000 ms of monitoring plus this second put the clock at 10:00:06, which the second log's
    // name carries.
    run_silent_meter(1000);
    connect();
    const auto second = location();
    EXPECT_EQ(second, generated("12.14.2026_10.00.06.xls"));
    answer(run_meter_until_asked(tab1_first_block));
    const XlsBook book = disconnect_and_read();
    EXPECT_EQ(book.sheets[0].name, "Sheet1");
    EXPECT_EQ(book.row(0, 2), (XlsRow{"Connection Established Timing"}));
    EXPECT_EQ(book.row(0, 6), (XlsRow{"Query", "1.0", "", "Port Number:", "502"}));
    EXPECT_EQ(book.row(0, 10)[0], "Volts1");
    EXPECT_TRUE(std::filesystem::exists(first));
}

TEST_F(LogWorkbook, APathTypedBeforeConnectIsUsedUnchanged) {
    const auto typed = log_folder / "site survey.xls";
    // A name typed before CONNECT replaces the generated one.
    w.excel_address.set_text(typed.string());
    connect();
    EXPECT_EQ(location(), typed);
    disconnect();

    EXPECT_EQ(read_log(typed).row(0, 2), (XlsRow{"Connection Established Timing"}));
}

class LogAtExit : public testing::LogFixture {};

TEST_F(LogAtExit, ACloseThatGoesAheadEndsAndSavesTheOpenLog) {
    connect();
    answer(run_meter_until_asked(tab1_first_block));
    const auto saved = location();

    // A result of 0 means the close went ahead and the open log was ended and saved.
    EXPECT_EQ(close_window(), 0);

    const XlsBook book = read_log(saved);
    // Volts1 is at row 10, so Volts3 at row 12 shows the first block's values were saved.
    EXPECT_EQ(book.row(0, 12), (XlsRow{"Volts3", "30005"}));
    EXPECT_EQ(book.row(0, 31), end_block);
}

// The box is locked while monitoring runs: after an address edit the log stays open, and on
// tab 3 the box can be emptied.
TEST_F(LogAtExit, ARefusedCloseKeepsTheLogOpenUntilANameIsGivenAndTheLogThenMovesThere) {
    connect();
    answer(run_meter_until_asked(tab1_first_block));
    run_meter(1000);
    wait_for_saves();
    const auto generated_name = location();
    ASSERT_TRUE(std::filesystem::exists(generated_name));
    retype_address();
    select_tab(tab_user_assignable_mapping);
    // With the box empty there is no name to save under, and the close below is refused with 1.
    w.excel_address.set_text("");

    EXPECT_EQ(close_window(), 1);

    const auto typed = log_folder / "named at exit.xls";
    w.excel_address.set_text(typed.string());
    EXPECT_EQ(close_window(), 0);
    const XlsBook book = read_log(typed);
    EXPECT_EQ(book.row(0, 10), (XlsRow{"Volts1", "30001", "2026-12-14", "10:00:00"}));
    EXPECT_EQ(book.row(0, book.sheets[0].rows - 2), end_block);
    // Saving under the typed name moves the log, so the file written under the generated name is
    // gone.
    EXPECT_FALSE(std::filesystem::exists(generated_name)) << "one log, one file";
    EXPECT_TRUE(log_messages().empty());
}

}  // namespace
}  // namespace tarvik
