#include <gtest/gtest.h>

#include "log/log_fixture.h"
#include "tables/read_only_3x_table.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::XlsBook;
using testing::XlsRow;

// The whole road: CONNECT on tab 1, a minute of replies, DISCONNECT, the saved log read back.
using LogFlow = testing::LogFixture;

TEST_F(LogFlow, AMinuteOfTab1MonitoringIsLoggedScanByScanBetweenStartAndEndBlock) {
    connect();
    const std::filesystem::path file = location();
    ASSERT_EQ(file.parent_path(), w.log_folder);
    run_meter(60'000);
    disconnect();
    ASSERT_EQ(w.cmdConnect.caption(), "CONNECT");

    const XlsBook book = testing::read_log(file);
    EXPECT_EQ(book.row(0, 2), (XlsRow{"Connection Established Timing"}));
    EXPECT_EQ(book.row(0, 3), (XlsRow{"Start Date:", "2026-12-14"}));
    EXPECT_EQ(book.row(0, 5), (XlsRow{"", "", "", "Ip address:", "127.0.0.1"}));
    EXPECT_EQ(book.row(0, 6), (XlsRow{"Query", "1.0", "", "Port Number:", "502"}));
    EXPECT_EQ(book.row(0, 9), (XlsRow{"Parameter ", "Value", "Date", "Time"}));

    // Every whole scan: its numbered header, then each parameter with its register's value.
    const auto& table = read_only_3x_table();
    const int last = book.sheets[0].rows;
    int scans = 0;
    for (int row = 10; row + 270 <= last && book.row(0, row + 270)[0] == "ITHD F L3";
         row += tab1_scan_rows) {
        ++scans;
        EXPECT_EQ(book.row(0, row - 4)[1], std::to_string(scans) + ".0") << "row " << row - 4;
        for (std::size_t i = 0; i < table.size(); ++i) {
            const XlsRow logged = book.row(0, row + static_cast<int>(i));
            ASSERT_EQ(logged[0], table[i].label) << "scan " << scans << ", row " << row + i;
            ASSERT_EQ(logged[1], std::to_string(30001 + table[i].offset)) << table[i].label;
        }
    }
    EXPECT_GE(scans, 19) << "a scan of tab 1 takes three seconds";

    // The end block's closing row is blank, so the sheet ends at "Stop Time:".
    EXPECT_EQ(book.row(0, last - 2), (XlsRow{"Connection Termination Timing"}));
    EXPECT_EQ(book.row(0, last), (XlsRow{"Stop Time:", "10:01:00"}));
}

}  // namespace
}  // namespace tarvik
