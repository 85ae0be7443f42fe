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

TEST_F(LogWorkbook, LogsClosedInTheSameSecondNeverReplaceOneAnother) {
    const auto name = log_folder / "TARVIK_LOG_FILES" / "12.14.2026_10.00.00";
    for (int log = 0; log < 3; ++log) {
        connect();
        log_value(0, "log " + std::to_string(log));
        disconnect();
    }

    for (const auto& [file, value] : {std::pair{"", "log 0"}, {"_1", "log 1"}, {"_2", "log 2"}}) {
        auto path = name;
        path += std::string(file) + ".xls";
        EXPECT_EQ(read_log(path).row(0, 10)[1], value) << path;
    }
    EXPECT_TRUE(log_messages().empty());
}

enum class GivenLocation { empty, log_folder, missing_folder, a_folder };

struct FallbackCase {
    const char* name;
    GivenLocation location;
};

void PrintTo(const FallbackCase& c, std::ostream* out) {
    *out << c.name;
}

class LogFallback : public testing::LogFixture, public ::testing::WithParamInterface<FallbackCase> {
  protected:
    std::string location_text() const {
        switch (GetParam().location) {
            case GivenLocation::empty:
                return "";
            case GivenLocation::log_folder:
                return log_folder_text(w);
            case GivenLocation::missing_folder:
                return (log_folder / "no such folder" / "site.xls").string();
            case GivenLocation::a_folder:
                return log_folder.string();
        }
        return "";
    }
};

TEST_P(LogFallback, SavesUnderAGeneratedNameInTheLogFolderAndSaysWhere) {
    connect();
    w.excel_address.set_text(location_text());
    log_value(0, "kept");
    loop.advance(2000);
    disconnect();

    const auto fallback = log_folder / "TARVIK_LOG_FILES" / "12.14.2026_10.00.02.xls";
    EXPECT_EQ(read_log(fallback).row(0, 10)[1], "kept");
    ASSERT_EQ(log_messages().size(), 1u);
    EXPECT_NE(log_messages()[0].find(fallback.string()), std::string::npos) << log_messages()[0];
}

INSTANTIATE_TEST_SUITE_P(
    NoNameOrAFailedSave, LogFallback,
    ::testing::Values(FallbackCase{"EmptyBox", GivenLocation::empty},
                      FallbackCase{"OnlyTheLogFolder", GivenLocation::log_folder},
                      FallbackCase{"FolderThatDoesNotExist", GivenLocation::missing_folder},
                      FallbackCase{"NameOfAFolder", GivenLocation::a_folder}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(LogWorkbook, WhenNothingCanBeSavedTheUserIsToldAndTheLogStillCloses) {
    connect();
    std::filesystem::remove_all(w.log_folder);
    std::ofstream(w.log_folder) << "a file where the log folder should be";
    w.excel_address.set_text((log_folder / "missing" / "site.xls").string());

    disconnect();

    ASSERT_EQ(log_messages().size(), 1u);
    EXPECT_NE(log_messages()[0].find("could not be saved"), std::string::npos);
    EXPECT_NE(log_messages()[0].find("lost"), std::string::npos);
    EXPECT_TRUE(w.log.log_closed);
    EXPECT_EQ(w.log.excel_application, nullptr);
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

TEST_F(LogAtExit, ARefusedCloseKeepsTheLogOpenUntilANameIsGiven) {
    w.polling.log_started = true;
    connect();
    const auto generated = location();
    w.excel_address.set_text("");

    EXPECT_EQ(close_window(), 1);
    EXPECT_NE(w.log.log_workbook, nullptr);
    EXPECT_FALSE(std::filesystem::exists(generated));

    const auto typed = log_folder / "named at exit.xls";
    w.excel_address.set_text(typed.string());
    EXPECT_EQ(close_window(), 0);
    EXPECT_EQ(read_log(typed).row(0, 6), (XlsRow{"Connection Termination Timing"}));
}

}  // namespace
}  // namespace tarvik
