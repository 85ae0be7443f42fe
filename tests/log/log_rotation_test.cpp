#include <gtest/gtest.h>

#include "log/exception_rows.h"
#include "log/log_fixture.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::read_log;
using testing::XlsBook;
using testing::XlsRow;

constexpr int hour_ms = 100 * 36'000;
const XlsRow first_header_row{"", "", "", "Ip address:", "127.0.0.1"};

class LogRotation : public testing::LogFixture {
  protected:
    std::filesystem::path log_file(const char* name) const {
        return log_folder / "TARVIK_LOG_FILES" / name;
    }
    int files_in_log_folder() const {
        int count = 0;
        for ([[maybe_unused]] const auto& entry :
             std::filesystem::directory_iterator(w.log_folder)) {
            ++count;
        }
        return count;
    }
};

TEST_F(LogRotation, AfterAnHourTheNextScanEndSwapsToANewWorkbook) {
    connect();
    const auto first = location();
    log_values(0, 99);
    loop.advance(hour_ms);

    EXPECT_TRUE(w.log.rotation_requested);
    EXPECT_EQ(location(), first) << "monitoring runs: the rotation waits for the scan end";

    log_values(100, 270);
    EXPECT_FALSE(w.log.rotation_requested);
    EXPECT_EQ(location(), log_file("12.14.2026_11.00.00.xls"));
    EXPECT_TRUE(w.log.log_name_edited);
    EXPECT_TRUE(w.log.log_rollover_guard);
    EXPECT_TRUE(w.Timer3.enabled());
    EXPECT_EQ(w.Timer3.interval(), 1100);
    EXPECT_TRUE(w.Timer2.enabled());
    EXPECT_EQ(w.log.log_row, 1);
    EXPECT_EQ(w.log.query_number, 1);
    loop.advance(1100);
    EXPECT_FALSE(w.log.log_rollover_guard);
    EXPECT_FALSE(w.Timer3.enabled());

    log_values(0, 1);
    const XlsBook next = disconnect_and_read();
    EXPECT_EQ(next.row(0, 1), XlsRow{});
    EXPECT_EQ(next.row(0, 2), first_header_row);
    EXPECT_EQ(next.row(0, 3)[1], "1.0");
    EXPECT_EQ(next.row(0, 7), (XlsRow{"Volts1", "0.5", "2026-12-14", "11:00:01"}));

    const XlsBook old = read_log(first);
    const int last = 4 + 5 + 271;
    EXPECT_EQ(old.row(0, last), (XlsRow{"ITHD F L3", "270.5"}));
    EXPECT_EQ(old.sheets[0].rows, last) << "no end block in a rotated workbook";
}

TEST_F(LogRotation, BetweenScansTheHundredthTickSwapsAtOnce) {
    w.SSTab1.set_tab(tab_sag_swell);
    connect();
    const auto first = location();
    log_scan();
    ASSERT_EQ(w.polling.list_row, 60) << "tab 4's last parameter lies in the table's last row";

    loop.advance(hour_ms);

    EXPECT_FALSE(w.log.rotation_requested);
    EXPECT_EQ(location(), log_file("12.14.2026_11.00.00.xls"));
    EXPECT_EQ(w.Timer3.interval(), 1110);
    EXPECT_TRUE(w.log.log_rollover_guard);
    const XlsBook old = read_log(first);
    EXPECT_EQ(old.row(0, 4 + 5 + 180), (XlsRow{"OverCurrent30 dd/mm/yy", "179.5"}));

    log_values(0, 0);
    const XlsBook next = disconnect_and_read();
    EXPECT_EQ(next.row(0, 2), first_header_row);
    EXPECT_EQ(next.row(0, 7)[0], "Sag1 min/hr");
}

TEST_F(LogRotation, ScansThatEndInFailedPollsRotateToo) {
    connect();
    const auto first = location();
    log_values(0, 200);
    loop.advance(hour_ms);

    log_failure(268, 6);

    EXPECT_FALSE(w.log.rotation_requested);
    EXPECT_EQ(location(), log_file("12.14.2026_11.00.00.xls"));
    EXPECT_EQ(read_log(first).row(0, 4 + 5 + 201 + 3),
              (XlsRow{"ITHD F L3", "TIMEOUT ENCOUNTERED"}));
}

TEST_F(LogRotation, ScansThatEndInExceptionRepliesRotateToo) {
    connect();
    log_values(0, 200);
    loop.advance(hour_ms);

    set_current_entry(268);
    w.transport.length = 6;
    w.polling.poll_block_index = 7;
    log_exception(w, 2);

    EXPECT_FALSE(w.log.rotation_requested);
    EXPECT_EQ(location(), log_file("12.14.2026_11.00.00.xls"));
}

// A meter failing or busy at the first block never lets its scan reach the last label.
TEST_F(LogRotation, AMeterBusyAtTheFirstBlockStillGetsItsHourlyRotation) {
    connect();
    const auto first = location();
    log_values(0, 10);
    loop.advance(hour_ms);
    ASSERT_TRUE(w.log.rotation_requested);

    for (const int code : {5, 4}) {
        set_current_entry(0);
        w.transport.length = 40;
        w.polling.poll_block_index = 2;
        log_exception(w, code);
    }

    EXPECT_FALSE(w.log.rotation_requested);
    EXPECT_EQ(location(), log_file("12.14.2026_11.00.00.xls"));
    EXPECT_EQ(read_log(first).row(0, 4 + 5 + 11)[0], "VA2") << "the hour before is saved";
    const XlsBook next = disconnect_and_read();
    EXPECT_EQ(next.row(0, 2), (XlsRow{"Connection Established Timing"}));
}

TEST_F(LogRotation, ARotationStillDueIsCarriedOutAtTheNextScansFirstLabel) {
    connect();
    log_values(0, 10);
    loop.advance(hour_ms);
    log_values(0, 0);
    EXPECT_FALSE(w.log.rotation_requested);
    EXPECT_EQ(location(), log_file("12.14.2026_11.00.00.xls"));
}

TEST_F(LogRotation, WhenMonitoringHasStoppedTheHourlyTickClosesTheLog) {
    connect();
    const auto first = location();
    log_values(0, 10);
    w.polling.connection_status = false;
    w.log.log_connection_active = false;

    loop.advance(hour_ms);

    EXPECT_FALSE(w.Timer2.enabled());
    EXPECT_FALSE(w.log.rotation_requested);
    EXPECT_EQ(w.log.log_workbook, nullptr);
    EXPECT_EQ(w.log.excel_application, nullptr);
    EXPECT_TRUE(w.log.log_workbook_needed);
    EXPECT_FALSE(w.log.log_name_edited);
    EXPECT_FALSE(w.log.log_closed) << "left as it was; logging finds no workbook";
    EXPECT_EQ(w.log.log_row, 1);
    EXPECT_EQ(w.log.query_number, 1);
    EXPECT_EQ(location(), first);
    const XlsBook old = read_log(first);
    EXPECT_EQ(old.sheets[0].rows, 4 + 5 + 11) << "no end block";

    const double row = w.log.log_row;
    log_value(0, "after the close");
    w.transport.length = 2;
    log_exception(w, 1);
    EXPECT_EQ(w.log.log_row, row);

    connect();
    EXPECT_NE(location(), first);
    EXPECT_NE(w.log.log_workbook, nullptr);
    EXPECT_TRUE(w.Timer2.enabled());
}

TEST_F(LogRotation, AfterDisconnectTheHundredthTickOnlyStopsItself) {
    connect();
    disconnect();
    ASSERT_EQ(files_in_log_folder(), 1);

    loop.advance(hour_ms);

    EXPECT_FALSE(w.Timer2.enabled());
    EXPECT_FALSE(w.log.rotation_requested);
    EXPECT_EQ(files_in_log_folder(), 1);
}

TEST_F(LogRotation, OnTab3TheRequestWaitsForTheNextScanEnd) {
    connect();
    log_values(0, 50);
    w.SSTab1.set_tab(tab_user_assignable_mapping);
    w.polling.connection_status = false;

    loop.advance(hour_ms);
    EXPECT_TRUE(w.log.rotation_requested);
    EXPECT_TRUE(w.Timer2.enabled());
    EXPECT_NE(w.log.log_workbook, nullptr);

    w.SSTab1.set_tab(tab_read_only_3x);
    log_scan();
    EXPECT_FALSE(w.log.rotation_requested);
    EXPECT_EQ(location(), log_file("12.14.2026_11.00.00.xls"));
}

TEST_F(LogRotation, TheHourIsCountedAcrossLogs) {
    connect();
    loop.advance(hour_ms / 2);
    disconnect();
    connect();
    loop.advance(hour_ms / 2);
    EXPECT_TRUE(w.log.rotation_requested);
}

TEST_F(LogRotation, OnTheSearchPageTimer2RestartsTheSearchAndTimer3ReportsNoAnswer) {
    w.SSTab1.set_tab(tab_search_devices);
    w.ListView2.add_row(1, "10.0.0.7");
    w.setup.found_device_count = 1;
    w.Timer2.set_interval(150);
    w.Timer2.set_enabled(true);

    loop.advance(150);

    EXPECT_FALSE(w.Timer2.enabled());
    EXPECT_EQ(w.ListView2.row_count(), 0u);
    EXPECT_EQ(w.setup.found_device_count, 0);
    EXPECT_TRUE(w.setup.device_search_mode);
    ASSERT_FALSE(socket.sent.empty());
    EXPECT_EQ(socket.sent.back(), (testing::ScriptedSocket::Bytes{0x44}));
    EXPECT_TRUE(w.Timer3.enabled());
    EXPECT_FALSE(w.Form6.form.visible());

    loop.advance(10'000);
    EXPECT_TRUE(w.Form6.form.visible());
    EXPECT_FALSE(w.Timer3.enabled());
}

class MidnightRollover : public testing::LogFixture {};

TEST_F(MidnightRollover, AValueLoggedAtMidnightStartsTheNextDaysWorkbookInRow1) {
    loop.set_clock({2026, 12, 14, 23, 59, 58});
    connect();
    const auto first = location();
    log_values(0, 9);
    loop.advance(2000);

    log_values(10, 10);
    EXPECT_EQ(location(), log_folder / "TARVIK_LOG_FILES" / "12.15.2026_00.00.00.xls");
    EXPECT_EQ(w.log.log_row, 0);
    log_values(11, 12);
    loop.advance(1100);
    EXPECT_FALSE(w.log.log_rollover_guard);
    log_values(13, 13);

    const XlsBook next = disconnect_and_read();
    EXPECT_EQ(next.row(0, 1), (XlsRow{"VA3", "11.5"}));
    EXPECT_EQ(next.row(0, 3), (XlsRow{"VAR2", "13.5"}));
    EXPECT_EQ(read_log(first).row(0, 4 + 5 + 11), (XlsRow{"VA2", "10.5"}));
}

TEST_F(MidnightRollover, ARotationJustBeforeMidnightHoldsItOffUntilTimer3Fires) {
    loop.set_clock({2026, 12, 14, 22, 59, 59});
    connect();
    log_values(0, 100);
    loop.advance(hour_ms);
    log_values(101, 270);
    const auto rotated = location();
    EXPECT_EQ(rotated, log_folder / "TARVIK_LOG_FILES" / "12.14.2026_23.59.59.xls");

    loop.advance(1000);
    log_values(0, 0);
    EXPECT_EQ(location(), rotated);

    loop.advance(100);
    log_values(1, 1);
    EXPECT_EQ(location(), log_folder / "TARVIK_LOG_FILES" / "12.15.2026_00.00.00.xls");
}

}  // namespace
}  // namespace tarvik
