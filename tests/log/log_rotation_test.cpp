#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "log/exception_rows.h"
#include "log/log_fixture.h"
#include "log/scan_rows.h"
#include "tables/measurement_tabs.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::Frame;
using testing::read_log;
using testing::XlsBook;
using testing::XlsRow;

const XlsRow first_header_row{"", "", "", "Ip address:", "127.0.0.1"};

class LogRotation : public testing::LogFixture {
  protected:
    // The name the log folder gives a log opened now.
    std::filesystem::path named_now() const {
        const LocalDateTime now = loop.now();
        char name[32];
        std::snprintf(name, sizeof name, "%02d.%02d.%04d_%02d.%02d.%02d.xls", now.month, now.day,
                      now.year, now.hour, now.minute, now.second);
        return generated(name);
    }
    int files_in_log_folder() const {
        int count = 0;
        for ([[maybe_unused]] const auto& entry :
             std::filesystem::directory_iterator(w.log_folder)) {
            ++count;
        }
        return count;
    }
    // CONNECT, and an hour of monitoring with a meter that takes its time: the hourly tick comes
    // in the middle of a scan, and the rotation it asks for waits for that scan's end.
    void monitor_for_an_hour() {
        connect();
        opened = location();
        run_slow_meter(hour_ms);
        ASSERT_EQ(location(), opened) << "monitoring runs: the rotation waits for the scan end";
    }

    std::filesystem::path opened;
};

TEST_F(LogRotation, AfterAnHourTheNextScanEndSwapsToANewWorkbook) {
    monitor_for_an_hour();
    const Frame last = run_meter_until_asked(tab1_last_block);
    EXPECT_EQ(location(), opened);

    answer(last);
    EXPECT_EQ(location(), named_now());
    EXPECT_TRUE(w.Timer3.enabled());
    EXPECT_EQ(w.Timer3.interval(), 1100);
    EXPECT_TRUE(w.Timer2.enabled());

    const Frame first_block = run_meter_until_asked(tab1_first_block);
    const std::string logged_at = loop.time_text(loop.now());
    answer(first_block);
    run_meter(1100);
    EXPECT_FALSE(w.Timer3.enabled());
    const XlsBook next = disconnect_and_read();
    EXPECT_EQ(next.row(0, 1), XlsRow{});
    EXPECT_EQ(next.row(0, 2), first_header_row);
    EXPECT_EQ(next.row(0, 3)[1], "1.0");
    EXPECT_EQ(next.row(0, 7), (XlsRow{"Volts1", "30001", "2026-12-14", logged_at}));

    const XlsBook old = read_log(opened);
    EXPECT_EQ(old.row(0, old.sheets[0].rows), (XlsRow{"ITHD F L3", "30567"}))
        << "no end block in a rotated workbook";
    EXPECT_EQ(old.row(0, old.sheets[0].rows - 1)[0], "VTHD F L3");
}

// The hourly tick finds the current cell on tab 4's last parameter: the last block has been
// answered and the next scan has not begun.
TEST_F(LogRotation, BetweenScansTheHundredthTickSwapsAtOnce) {
    select_tab(tab_sag_swell);
    connect();
    const std::int64_t hour_tick = loop.elapsed_ms() + hour_ms;
    const auto first = location();
    run_slow_meter(hour_ms - 30'000);
    Frame last = run_meter_until_asked(tab4_last_block);
    while (loop.elapsed_ms() < hour_tick - 12'000) {
        answer(last);
        last = run_meter_until_asked(tab4_last_block);
    }
    run_silent_meter(hour_tick - 100 - loop.elapsed_ms());
    answer(last);
    run_meter(200);

    EXPECT_EQ(location(), generated("12.14.2026_11.00.00.xls"));
    EXPECT_EQ(w.Timer3.interval(), 1110);
    EXPECT_TRUE(w.Timer3.enabled());
    const XlsBook old = read_log(first);
    EXPECT_EQ(old.row(0, old.sheets[0].rows), (XlsRow{"OverCurrent30 dd/mm/yy", "30939"}));

    answer(run_meter_until_asked(tab4_first_block));
    const XlsBook next = disconnect_and_read();
    EXPECT_EQ(next.row(0, 2), first_header_row);
    EXPECT_EQ(next.row(0, 7)[0], "Sag1 min/hr");
}

// The scan under way when the hour is up ends in failure rows: they end it as value rows would.
TEST_F(LogRotation, ScansThatEndInFailedPollsRotateToo) {
    monitor_for_an_hour();
    run_meter_until_asked(tab1_last_block);
    run_meter_until_asked(tab1_first_block, Pace::never);
    EXPECT_NE(location(), opened);

    const XlsBook old = read_log(opened);
    const int last = old.sheets[0].rows;
    EXPECT_EQ(old.row(0, last), (XlsRow{"ITHD F L3", "TIMEOUT ENCOUNTERED"}));
    EXPECT_EQ(old.row(0, last - 8), (XlsRow{"ITHD E L3", "TIMEOUT ENCOUNTERED"}));
}

TEST_F(LogRotation, ScansThatEndInExceptionRepliesRotateToo) {
    monitor_for_an_hour();
    answer(run_meter_until_asked(tab1_last_block), testing::exception_reply(4, 2));
    EXPECT_NE(location(), opened);
    wait_for_saves();

    const XlsBook old = read_log(opened);
    EXPECT_EQ(old.row(0, old.sheets[0].rows),
              (XlsRow{"ITHD F L3", "Exception : 02 Illegal Data Address"}));
}

// A meter failing or busy at the first block never lets its scan reach the last label.
TEST_F(LogRotation, AMeterBusyAtTheFirstBlockStillGetsItsHourlyRotation) {
    connect();
    const std::int64_t hour_tick = loop.elapsed_ms() + hour_ms;
    const auto first = location();
    Frame refused = run_scans(1);
    while (location() == first) {
        ASSERT_LT(loop.elapsed_ms(), hour_tick + 15'000);
        run_silent_meter(12'000);
        answer(refused, testing::exception_reply(4, 5));
        refused = run_meter_until_asked(tab1_first_block);
    }
    EXPECT_GE(loop.elapsed_ms(), hour_tick) << "rotated when the hour was up, not before";
    answer(refused, testing::exception_reply(4, 4));

    const XlsBook old = read_log(first);
    EXPECT_EQ(old.row(0, 10 + 270), (XlsRow{"ITHD F L3", "30567"})) << "the hour before is saved";
    EXPECT_EQ(old.row(0, old.sheets[0].rows), (XlsRow{"Exception : 05 Slave Device Busy"}));
    const XlsBook next = disconnect_and_read();
    EXPECT_EQ(next.row(0, 2), (XlsRow{"Connection Established Timing"}));
    EXPECT_EQ(next.row(0, 13), (XlsRow{"Exception : 05 Slave Device Busy"}));
    EXPECT_EQ(next.row(0, 19), (XlsRow{"Exception : 04 Slave Device Failure"}));
}

// The scan of tab 1 is cut by a click on tab 4, whose scan then begins.
TEST_F(LogRotation, ARotationStillDueIsCarriedOutAtTheNextScansFirstLabel) {
    monitor_for_an_hour();
    select_tab(tab_sag_swell);
    const Frame first_block = run_meter_until_asked(tab4_first_block);
    EXPECT_EQ(location(), opened);

    answer(first_block);
    EXPECT_EQ(location(), named_now());
    const XlsBook next = disconnect_and_read();
    EXPECT_EQ(next.row(0, 2), first_header_row);
    EXPECT_EQ(next.row(0, 7)[0], "Sag1 min/hr");
}

TEST_F(LogRotation, WhenMonitoringHasStoppedTheHourlyTickClosesTheLog) {
    connect();
    const auto first = location();
    answer(run_meter_until_asked(tab1_first_block));
    run_meter_until_asked(40);
    retype_address();

    run_silent_meter(hour_ms);

    EXPECT_FALSE(w.Timer2.enabled());
    EXPECT_EQ(location(), first);
    EXPECT_EQ(read_log(first).sheets[0].rows, 4 + 5 + 20) << "no end block";

    // No poll goes out once monitoring has stopped, so no reply reaches the log now; it is
    // called as the reply handler would call it.
    log_measurement(w, "Volts1", "after the close");
    w.transport.length = 2;
    log_exception(w, 1);
    connect();
    EXPECT_NE(location(), first);
    EXPECT_TRUE(w.Timer2.enabled());
    EXPECT_EQ(read_log(first).sheets[0].rows, 4 + 5 + 20);
}

TEST_F(LogRotation, AfterDisconnectTheHundredthTickOnlyStopsItself) {
    connect();
    run_meter(1000);
    disconnect();
    ASSERT_EQ(files_in_log_folder(), 1);

    run_silent_meter(hour_ms);
    EXPECT_FALSE(w.Timer2.enabled());
    EXPECT_EQ(files_in_log_folder(), 1);

    connect();
    const auto next = location();
    run_meter(10'000);
    EXPECT_EQ(location(), next) << "no rotation left over for the next log";
}

// An address edit stops monitoring and leaves its log open, and tab 3 does not close it.
TEST_F(LogRotation, OnTab3TheHourlyTickLeavesTheOpenLogAsItIs) {
    connect();
    const auto first = location();
    answer(run_meter_until_asked(tab1_first_block));
    retype_address();
    select_tab(tab_user_assignable_mapping);

    run_silent_meter(hour_ms);
    EXPECT_TRUE(w.Timer2.enabled());
    EXPECT_EQ(location(), first);
    EXPECT_EQ(files_in_log_folder(), 1);

    ASSERT_EQ(close_window(), 0);
    const XlsBook book = read_log(first);
    EXPECT_EQ(book.row(0, 29), (XlsRow{"Phase Angle2", "30039"}));
    EXPECT_EQ(book.row(0, 31), (XlsRow{"Connection Termination Timing"}));
}

// The hour ran out while tab 3 was shown; that log then closed at the next CONNECT, and the
// rotation due went with it: the next log is not rotated at its first scan.
TEST_F(LogRotation, ARotationDueOnTab3EndsWithItsLog) {
    connect();
    answer(run_meter_until_asked(tab1_first_block));
    retype_address();
    select_tab(tab_user_assignable_mapping);
    run_silent_meter(hour_ms);
    select_tab(tab_read_only_3x);

    connect();
    const auto next = location();
    run_scans(2);
    EXPECT_EQ(location(), next);
    EXPECT_EQ(files_in_log_folder(), 2);
    EXPECT_TRUE(log_messages().empty());
}

TEST_F(LogRotation, TheHourIsCountedAcrossLogs) {
    connect();
    run_slow_meter(hour_ms / 2);
    disconnect();
    connect();
    const auto second = location();
    run_slow_meter(hour_ms / 2);
    EXPECT_EQ(location(), second) << "the hour is up in the middle of a scan";
    run_meter(20'000);
    EXPECT_NE(location(), second);
}

TEST_F(LogRotation, OnTheSearchPageTimer2RestartsTheSearchAndTimer3ReportsNoAnswer) {
    select_tab(tab_search_devices);
    const std::string answer_text = "METER7\r\n00-11-22-33-44-55\r\n";
    socket.deliver({answer_text.begin(), answer_text.end()}, meter_address);
    ASSERT_EQ(w.ListView2.row_count(), 1u);
    w.ListView2.item_click(1);
    socket.accept_connection();
    run_silent_meter(10);
    // 192.168.1.50 / 255.255.255.0 / 192.168.1.1, port 502, METER7.
    std::vector<std::uint8_t> block{192, 168, 1, 50, 255, 255, 255, 0,
                                    192, 168, 1, 1,  0,   0,   1,   246};
    for (const char c : std::string("METER7")) block.push_back(static_cast<std::uint8_t>(c));
    block.resize(32, 0);
    answer(take_last_request(), testing::read_reply(3, block));
    w.update.click();
    run_silent_meter(w.Timer1.interval());
    answer(take_last_request(), testing::read_reply(3, testing::float_bytes(1)));
    const Frame write = take_last_request();
    ASSERT_EQ(write[7], 16);
    answer(write, testing::modbus_frame({16, 0x01, 0x68, 0x00, 0x10}));

    run_silent_meter(150);
    EXPECT_FALSE(w.Timer2.enabled());
    EXPECT_EQ(w.ListView2.row_count(), 0u);
    EXPECT_EQ(socket.sent.back(), (testing::ScriptedSocket::Bytes{0x44}));
    EXPECT_TRUE(w.Timer3.enabled());
    EXPECT_FALSE(w.Form6.form.visible());

    run_silent_meter(10'000);
    EXPECT_TRUE(w.Form6.form.visible());
    EXPECT_FALSE(w.Timer3.enabled());
}

class MidnightRollover : public LogRotation {
  protected:
    // CONNECT at 10:00:00, the first block answered; the second is asked for three seconds
    // before midnight and left unanswered.
    Frame ask_for_the_second_block_at_235957() {
        connect();
        opened = location();
        answer(run_meter_until_asked(tab1_first_block));
        const Frame second_block = run_meter_until_asked(40);
        loop.set_clock({2026, 12, 14, 23, 59, 57});
        return second_block;
    }
};

// How the first row of the new day comes about: the meter answers late, refuses the request or
// never answers it.
enum class FirstRow { late_value, exception, timeout };

struct FirstRowCase {
    const char* name;
    FirstRow row;
    const char* logged;
};

void PrintTo(const FirstRowCase& c, std::ostream* out) {
    *out << c.name;
}

class FirstRowOfANewDay : public MidnightRollover,
                          public ::testing::WithParamInterface<FirstRowCase> {};

// Nothing is logged during the second 00:00:00: the meter is silent across midnight.
TEST_P(FirstRowOfANewDay, StartsTheDaysWorkbookInRow1) {
    const Frame second_block = ask_for_the_second_block_at_235957();
    switch (GetParam().row) {
        case FirstRow::late_value:
            run_silent_meter(6000);
            answer(second_block);
            break;
        case FirstRow::exception:
            run_silent_meter(6000);
            answer(second_block, testing::exception_reply(4, 2));
            break;
        case FirstRow::timeout:
            run_silent_meter(13'000);
            break;
    }
    const auto day = location();
    EXPECT_TRUE(day.filename().string().starts_with("12.15.2026_00.00.")) << day;
    run_meter(3000);
    EXPECT_EQ(location(), day) << "the rows after it go on in the same workbook";
    EXPECT_EQ(files_in_log_folder(), 2);

    const XlsBook next = disconnect_and_read();
    EXPECT_EQ(next.row(0, 1), (XlsRow{"Phase Angle3", GetParam().logged}));
    EXPECT_EQ(next.row(0, 2)[0], "Volts Avg");
    EXPECT_EQ(next.row(0, 20)[0], "VArh Export");
    const XlsBook old = read_log(opened);
    EXPECT_EQ(old.sheets[0].rows, 4 + 5 + 20) << "the day before holds no row of the new day";
    EXPECT_EQ(old.row(0, old.sheets[0].rows), (XlsRow{"Phase Angle2", "30039"}));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FirstRowOfANewDay,
    ::testing::Values(FirstRowCase{"ALateValue", FirstRow::late_value, "30041"},
                      FirstRowCase{"AnException", FirstRow::exception,
                                   "Exception : 02 Illegal Data Address"},
                      FirstRowCase{"ATimeout", FirstRow::timeout, "TIMEOUT ENCOUNTERED"}),
    [](const auto& test) { return std::string(test.param.name); });

// A log's workbook belongs to the day it was opened on, the day its name carries: its file is on
// disk a second after it opens. The first row logged after midnight starts the new day's
// workbook, even when the log opened just before midnight has no row yet.
struct OpenedBeforeMidnightCase {
    const char* name;
    // After 23:59:50.
    std::int64_t connect_at_ms;
    // The meter leaves the first poll unanswered until then, and answers at once from then on.
    std::int64_t first_answer_at_ms;
    const char* opened_as;
    const char* new_day_as;
    bool only_the_start_block;
};

void PrintTo(const OpenedBeforeMidnightCase& c, std::ostream* out) {
    *out << c.name;
}

class OpenedBeforeMidnight : public MidnightRollover,
                             public ::testing::WithParamInterface<OpenedBeforeMidnightCase> {
  protected:
    std::set<std::string> names_in_log_folder() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(w.log_folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
};

// The dates the rows of a saved workbook carry.
std::set<std::string> row_dates(const XlsBook& book) {
    std::set<std::string> dates;
    for (int row = 1; row <= book.sheets[0].rows; ++row) {
        const XlsRow cells = book.row(0, row);
        if (cells[0] != "Parameter " && !cells[2].empty()) dates.insert(cells[2]);
    }
    return dates;
}

// The parameter rows of each scan of a log's workbooks, in the order they were written; the rows
// of a scan cut by a change of workbook are counted together.
std::vector<int> scan_rows_across(const std::vector<const XlsBook*>& books) {
    static const std::set<std::string> not_parameters{
        "Query",       "response ",   "Parameter ", "Connection Established Timing",
        "Start Date:", "Start Time:", "Stop Date:", "Connection Termination Timing",
        "Stop Time:"};
    std::vector<int> scans;
    for (const XlsBook* book : books) {
        for (int row = 1; row <= book->sheets[0].rows; ++row) {
            const std::string label = book->row(0, row)[0];
            if (label == "Query") {
                scans.push_back(0);
            } else if (!label.empty() && !not_parameters.contains(label)) {
                if (scans.empty()) {
                    ADD_FAILURE() << "a parameter row before any scan";
                    continue;
                }
                ++scans.back();
            }
        }
    }
    return scans;
}

TEST_P(OpenedBeforeMidnight, TheNewDaysRowsGoToTheNewDaysWorkbook) {
    const OpenedBeforeMidnightCase& c = GetParam();
    loop.set_clock({2026, 12, 14, 23, 59, 50});
    run_silent_meter(c.connect_at_ms);
    connect();
    const Frame first_poll = run_meter_until_asked(tab1_first_block);
    if (loop.elapsed_ms() < c.first_answer_at_ms) {
        run_silent_meter(c.first_answer_at_ms - loop.elapsed_ms());
    }
    answer(first_poll);
    run_meter(5000);
    EXPECT_EQ(location(), generated(c.new_day_as));
    EXPECT_EQ(names_in_log_folder(), (std::set<std::string>{c.opened_as, c.new_day_as}));

    const XlsBook new_day = disconnect_and_read();
    const XlsBook day_before = read_log(generated(c.opened_as));
    EXPECT_EQ(day_before.row(0, 3), (XlsRow{"Start Date:", "2026-12-14"}));
    if (c.only_the_start_block) {
        EXPECT_EQ(day_before.sheets[0].rows, 4);
    } else {
        EXPECT_EQ(row_dates(day_before), std::set<std::string>{"2026-12-14"});
    }
    EXPECT_NE(new_day.row(0, 1), XlsRow{}) << "the new day's first row is row 1";
    EXPECT_EQ(row_dates(new_day), (std::set<std::string>{"2026-12-15"}));

    // Nothing is lost between the two: the scans run on, whole, across the change.
    const std::vector<int> scans = scan_rows_across({&day_before, &new_day});
    ASSERT_GE(scans.size(), 2u);
    for (std::size_t k = 0; k + 1 < scans.size(); ++k) {
        EXPECT_EQ(scans[k], tab1_scan_rows - 5) << "scan " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, OpenedBeforeMidnight,
    ::testing::Values(
        OpenedBeforeMidnightCase{"ItsFirstRowsBeforeMidnight", 9000, 0, "12.14.2026_23.59.59.xls",
                                 "12.15.2026_00.00.00.xls", false},
        OpenedBeforeMidnightCase{"ItsFirstRowAfterMidnight", 9900, 0, "12.14.2026_23.59.59.xls",
                                 "12.15.2026_00.00.00.xls", true},
        OpenedBeforeMidnightCase{"ItsMeterSilentUntilAfterMidnight", 0, 13'000,
                                 "12.14.2026_23.59.50.xls", "12.15.2026_00.00.03.xls", true}),
    [](const auto& test) { return std::string(test.param.name); });

// A log opened on a later day than the log before it, the program running all along, is that
// day's: its start block and its rows stay together.
TEST_F(MidnightRollover, ALogOpenedOnALaterDayKeepsItsStartBlockAndItsRowsTogether) {
    connect();
    run_meter(5000);
    disconnect();
    loop.set_clock({2026, 12, 16, 10, 0, 0});
    connect();
    const auto opened_as = location();
    run_meter(5000);
    EXPECT_EQ(location(), opened_as);
    EXPECT_EQ(opened_as, generated("12.16.2026_10.00.00.xls"));

    const XlsBook book = disconnect_and_read();
    EXPECT_EQ(book.row(0, 3), (XlsRow{"Start Date:", "2026-12-16"}));
    EXPECT_EQ(book.row(0, 6), (XlsRow{"Query", "1.0", "", "Port Number:", "502"}));
    EXPECT_EQ(book.row(0, 10), (XlsRow{"Volts1", "30001", "2026-12-16", "10:00:00"}));
    EXPECT_EQ(row_dates(book), std::set<std::string>{"2026-12-16"});
}

// The hour ends half a second before midnight while a block of a scan is awaited, which the
// meter answers a moment after midnight: the day's workbook starts at that row. The hourly change
// due still comes, at the end of the first scan it may, but never in the second the day's
// workbook was opened in, whose name it would take.
enum class AwaitedBlock { first, second, last };

struct HourlyChangeDueCase {
    const char* name;
    // Where the block awaited lies in its scan.
    AwaitedBlock awaited;
    // In the day's workbook: the end of the scan under way, or of the scan after it.
    int scans_begun_in_the_days_workbook;
};

void PrintTo(const HourlyChangeDueCase& c, std::ostream* out) {
    *out << c.name;
}

int scans_begun_in(const XlsBook& book) {
    int scans = 0;
    for (int row = 1; row <= book.sheets[0].rows; ++row) {
        if (book.row(0, row)[0] == "Query") ++scans;
    }
    return scans;
}

class HourlyChangeDueAtMidnight : public MidnightRollover,
                                  public ::testing::WithParamInterface<HourlyChangeDueCase> {
  protected:
    int awaited_offset() const {
        switch (GetParam().awaited) {
            case AwaitedBlock::first:
                return tab1_first_block;
            case AwaitedBlock::second:
                return 40;
            case AwaitedBlock::last:
                return tab1_last_block;
        }
        return tab1_first_block;
    }
};

TEST_P(HourlyChangeDueAtMidnight, ComesAfterTheDaysWorkbookAtTheEndOfAScan) {
    // CONNECT half a second into a second, so that the hour ends half a second into one too.
    run_silent_meter(1500 - loop.elapsed_ms() % 1000);
    connect();
    opened = location();
    const std::int64_t hour_ends = loop.elapsed_ms() + hour_ms;
    run_slow_meter(hour_ms - 60'000);
    Frame awaited = run_meter_until_asked(awaited_offset());
    while (loop.elapsed_ms() < hour_ends - 10'000) {
        answer(awaited);
        awaited = run_meter_until_asked(awaited_offset());
    }
    run_silent_meter(hour_ends - 1500 - loop.elapsed_ms());
    loop.set_clock({2026, 12, 14, 23, 59, 58});
    run_silent_meter(2200);
    ASSERT_EQ(loop.time_text(loop.now()), "00:00:00");
    ASSERT_EQ(location(), opened);

    answer(awaited);
    const auto day = location();
    run_meter(10'000);
    const auto hour = location();
    EXPECT_EQ(day, generated("12.15.2026_00.00.00.xls"));
    EXPECT_NE(hour, day) << "the hourly change is not dropped";
    EXPECT_TRUE(hour.filename().string().starts_with("12.15.2026_00.00.0")) << hour;
    EXPECT_EQ(files_in_log_folder(), 3);
    EXPECT_TRUE(log_messages().empty());

    const XlsBook hour_book = disconnect_and_read();
    const XlsBook day_book = read_log(day);
    const XlsBook day_before = read_log(opened);
    EXPECT_EQ(row_dates(day_before), std::set<std::string>{"2026-12-14"});
    EXPECT_NE(day_book.row(0, 1), XlsRow{}) << "the day's first row is row 1";
    EXPECT_EQ(scans_begun_in(day_book), GetParam().scans_begun_in_the_days_workbook);
    EXPECT_EQ(hour_book.row(0, 2), first_header_row) << "the hour's workbook begins with a scan";
    std::set<std::string> new_day_dates = row_dates(day_book);
    new_day_dates.merge(row_dates(hour_book));
    EXPECT_EQ(new_day_dates, std::set<std::string>{"2026-12-15"});
    const std::vector<int> scans = scan_rows_across({&day_before, &day_book, &hour_book});
    ASSERT_GE(scans.size(), 2u);
    for (std::size_t k = 0; k + 1 < scans.size(); ++k) {
        EXPECT_EQ(scans[k], tab1_scan_rows - 5) << "scan " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(AwaitedBlocks, HourlyChangeDueAtMidnight,
                         ::testing::Values(HourlyChangeDueCase{"ItsFirst", AwaitedBlock::first, 1},
                                           HourlyChangeDueCase{"ItsSecond", AwaitedBlock::second,
                                                               0},
                                           HourlyChangeDueCase{"ItsLast", AwaitedBlock::last, 1}),
                         [](const auto& test) { return std::string(test.param.name); });

// The hour ends half a second before midnight: the settle time of that rotation runs into the
// new day, and only the first value after it starts the next day's workbook.
TEST_F(MidnightRollover, ARotationJustBeforeMidnightHoldsItOffUntilTimer3Fires) {
    connect();
    run_slow_meter(hour_ms);
    const Frame last = run_meter_until_asked(tab1_last_block);
    loop.set_clock({2026, 12, 14, 23, 59, 58});
    run_silent_meter(1000 - loop.elapsed_ms() % 1000 + 500);
    answer(last);
    const auto rotated = location();
    EXPECT_EQ(rotated, generated("12.14.2026_23.59.59.xls"));

    run_meter(900);
    ASSERT_EQ(loop.time_text(loop.now()), "00:00:00");
    EXPECT_EQ(location(), rotated);

    run_meter(400);
    ASSERT_EQ(loop.time_text(loop.now()), "00:00:00");
    EXPECT_EQ(location(), generated("12.15.2026_00.00.00.xls"));
}

}  // namespace
}  // namespace tarvik
