#include <gtest/gtest.h>

#include <fstream>

#include "log/log_fixture.h"
#include "log/log_location.h"
#include "log/log_workbook.h"
#include "platform/workbook/application.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::read_log;
using testing::XlsBook;
using testing::XlsRow;

class LogWorkbook : public testing::LogFixture {};

TEST_F(LogWorkbook, ConnectOpensAHiddenWorkbookAndTheHourlyTickInTheLogFolder) {
    connect();

    EXPECT_EQ(location(), log_folder / "TARVIK_LOG_FILES" / "12.14.2026_10.00.00.xls");
    EXPECT_TRUE(std::filesystem::is_directory(w.log_folder));
    ASSERT_NE(w.log.excel_application, nullptr);
    EXPECT_FALSE(w.log.excel_application->visible());
    EXPECT_EQ(w.log.log_worksheet, &w.log.log_workbook->worksheet(1));
    EXPECT_FALSE(w.log.log_closed);
    EXPECT_EQ(w.log.query_number, 1);
    EXPECT_TRUE(w.Timer2.enabled());
    EXPECT_EQ(w.Timer2.interval(), 36000);
}

TEST_F(LogWorkbook, DisconnectSavesStartBlockAndEndBlockUnderTheGeneratedName) {
    connect();
    log_values(0, 1);
    loop.advance(65'000);

    const XlsBook book = disconnect_and_read();
    ASSERT_EQ(book.sheets.size(), 3u);
    EXPECT_EQ(book.row(0, 1), XlsRow{});
    EXPECT_EQ(book.row(0, 2), (XlsRow{"Connection Established Timing"}));
    EXPECT_EQ(book.row(0, 3), (XlsRow{"Start Date:", "2026-12-14"}));
    EXPECT_EQ(book.row(0, 4), (XlsRow{"Start Time:", "10:00:00"}));
    for (const char* address : {"A2", "A3", "B3", "A4", "B4"}) {
        EXPECT_TRUE(book.cell(0, address).bold) << address;
    }
    EXPECT_EQ(book.cell(0, "B3").kind, "date");
    EXPECT_EQ(book.cell(0, "B4").kind, "time");

    // Start block, a five-row header, two values, then the end block.
    const int end = 4 + 5 + 2;
    EXPECT_EQ(book.row(0, end + 1), XlsRow{});
    EXPECT_EQ(book.row(0, end + 2), (XlsRow{"Connection Termination Timing"}));
    EXPECT_EQ(book.row(0, end + 3), (XlsRow{"Stop Date:", "2026-12-14"}));
    EXPECT_EQ(book.row(0, end + 4), (XlsRow{"Stop Time:", "10:01:05"}));
    EXPECT_EQ(book.sheets[0].rows, end + 4);
    EXPECT_TRUE(book.cell(0, "B" + std::to_string(end + 4)).bold);
    EXPECT_TRUE(log_messages().empty());
}

TEST_F(LogWorkbook, DisconnectResetsTheLogStateAndTheNextConnectStartsANewFile) {
    connect();
    const auto first = location();
    loop.advance(5000);
    disconnect();

    EXPECT_TRUE(w.log.log_closed);
    EXPECT_TRUE(w.log.log_workbook_needed);
    EXPECT_FALSE(w.log.log_name_edited);
    EXPECT_FALSE(w.log.log_connection_active);
    EXPECT_EQ(w.log.log_row, 1);
    EXPECT_EQ(w.log.log_sheet_index, 1);
    EXPECT_EQ(w.log.excel_application, nullptr);
    EXPECT_EQ(w.log.log_workbook, nullptr);
    EXPECT_EQ(w.log.log_worksheet, nullptr);
    EXPECT_TRUE(w.Timer2.enabled()) << "the hourly tick runs on after DISCONNECT";

    connect();
    EXPECT_NE(location(), first);
    disconnect();
    EXPECT_TRUE(std::filesystem::exists(first));
    EXPECT_TRUE(std::filesystem::exists(location()));
}

TEST_F(LogWorkbook, APathTypedBeforeConnectIsUsedUnchanged) {
    const auto typed = log_folder / "site survey.xls";
    w.excel_address.set_text(typed.string());
    connect();
    EXPECT_EQ(location(), typed);
    disconnect();

    EXPECT_EQ(read_log(typed).row(0, 2), (XlsRow{"Connection Established Timing"}));
}

class LogAtExit : public testing::LogFixture {};

TEST_F(LogAtExit, ACloseThatGoesAheadEndsAndSavesTheOpenLog) {
    w.polling.log_started = true;
    connect();
    log_values(0, 2);
    const auto saved = location();

    EXPECT_EQ(close_window(), 0);

    EXPECT_EQ(w.log.log_workbook, nullptr);
    const XlsBook book = read_log(saved);
    EXPECT_EQ(book.row(0, 12), (XlsRow{"Volts3", value_of(2)}));
    EXPECT_EQ(book.row(0, 14), (XlsRow{"Connection Termination Timing"}));
}

TEST_F(LogAtExit, ARefusedCloseKeepsTheLogOpenUntilANameIsGivenAndTheLogThenMovesThere) {
    w.polling.log_started = true;
    connect();
    pass_and_save(1000);
    const auto generated = location();
    ASSERT_TRUE(std::filesystem::exists(generated));
    w.excel_address.set_text("");

    EXPECT_EQ(close_window(), 1);
    EXPECT_NE(w.log.log_workbook, nullptr);

    const auto typed = log_folder / "named at exit.xls";
    w.excel_address.set_text(typed.string());
    EXPECT_EQ(close_window(), 0);
    EXPECT_EQ(read_log(typed).row(0, 6), (XlsRow{"Connection Termination Timing"}));
    EXPECT_FALSE(std::filesystem::exists(generated)) << "one log, one file";
    EXPECT_TRUE(log_messages().empty());
}

}  // namespace
}  // namespace tarvik
