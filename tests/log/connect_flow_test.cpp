#include <gtest/gtest.h>

#include <cstdint>

#include "log/log_read_back.h"
#include "support/modbus_replies.h"
#include "support/window_fixture.h"
#include "tables/read_only_3x_table.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::XlsBook;
using testing::XlsRow;

// The whole road: CONNECT on tab 1, a minute of replies, DISCONNECT, the saved log read back.
class LogFlow : public testing::WindowFixture {
  protected:
    void run_meter(std::int64_t ms) {
        for (std::int64_t elapsed = 0; elapsed < ms; elapsed += 10) {
            while (answered < socket.sent.size()) {
                const testing::Frame request = socket.sent[answered++];
                if (request.size() == 12) socket.deliver(testing::meter_reply(request));
            }
            loop.advance(10);
        }
    }

    std::size_t answered = 0;
};

TEST_F(LogFlow, AMinuteOfTab1MonitoringIsLoggedScanByScanBetweenStartAndEndBlock) {
    w.SSTab1.set_tab(tab_read_only_3x);
    w.txtHost.set_text("192.168.1.10");
    w.cmdConnect.click();
    const std::filesystem::path file = w.excel_address.text();
    ASSERT_EQ(file.parent_path(), w.log_folder);
    run_meter(60'000);
    const int query_after_a_minute = w.log.query_number;
    w.cmdConnect.click();
    ASSERT_EQ(w.cmdConnect.caption(), "CONNECT");

    const XlsBook book = testing::read_log(file);
    EXPECT_EQ(book.row(0, 2), (XlsRow{"Connection Established Timing"}));
    EXPECT_EQ(book.row(0, 3), (XlsRow{"Start Date:", "2026-12-14"}));
    EXPECT_EQ(book.row(0, 5), (XlsRow{"", "", "", "Ip address:", "192.168.1.10"}));
    EXPECT_EQ(book.row(0, 6), (XlsRow{"Query", "1.0", "", "Port Number:", "502"}));
    EXPECT_EQ(book.row(0, 9), (XlsRow{"Parameter ", "Value", "Date", "Time"}));

    const auto& table = read_only_3x_table();
    int row = 10;
    for (int scan = 1; scan < query_after_a_minute - 1; ++scan) {
        for (const TableEntry& entry : table) {
            const XlsRow logged = book.row(0, row++);
            ASSERT_EQ(logged[0], entry.label) << "scan " << scan << ", row " << row - 1;
            ASSERT_EQ(logged[1], std::to_string(30001 + entry.offset)) << entry.label;
        }
        EXPECT_EQ(book.row(0, row + 1)[1], std::to_string(scan + 1) + ".0");
        row += 5;
    }
    EXPECT_GT(query_after_a_minute, 10) << "a scan of tab 1 takes a few seconds";

    // The end block's closing row is blank, so the sheet ends at "Stop Time:".
    // The end block's closing row is blank, so the sheet ends at "Stop Time:".
    const int last = book.sheets[0].rows;
    EXPECT_EQ(book.row(0, last - 2), (XlsRow{"Connection Termination Timing"}));
    EXPECT_EQ(book.row(0, last), (XlsRow{"Stop Time:", "10:01:00"}));
}

}  // namespace
}  // namespace tarvik
