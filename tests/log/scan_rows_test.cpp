/*
 * Checks the spreadsheet log that monitoring writes: each scan opens with a numbered header and
 * logs one row per value, failed requests leave rows saying why, other tabs add nothing, and scans
 * move to a new sheet at row 65536. LogFixture drives the program and a scripted meter. connect,
 * run_meter_until_asked and answer move a scan along, and disconnect_and_read or read_log parse
 * the file into an XlsBook. Rows are numbered from 1 within a sheet. A four-row connection start
 * block sits above the first scan, so the first scan's header is always rows 5 to 9.
 */
#include <gtest/gtest.h>

#include "log/log_fixture.h"
#include "log/scan_rows.h"
#include "tables/measurement_tabs.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::Frame;
using testing::XlsBook;
using testing::XlsRow;

// First of the five header rows each scan writes; the fourth header row is empty, so there is no
// header_4.
const XlsRow header_1{"", "", "", "Ip address:", "127.0.0.1"};
const XlsRow header_2{"Query", "1.0", "", "Port Number:", "502"};
const XlsRow header_3{"response ", "1.0"};
const XlsRow header_5{"Parameter ", "Value", "Date", "Time"};
// Row written when the connection ends; its position shows where logging stopped.
const XlsRow end_block{"Connection Termination Timing"};

// The header of the first scan, below the connection start block.
void expect_first_scan_header(const XlsBook& book) {
    EXPECT_EQ(book.row(0, 5), header_1);
    EXPECT_EQ(book.row(0, 6), header_2);
    EXPECT_EQ(book.row(0, 7), header_3);
    EXPECT_EQ(book.row(0, 8), XlsRow{});
    EXPECT_EQ(book.row(0, 9), header_5);
}

class ScanRows : public testing::LogFixture {};

// A scan is 5 header rows plus 271 value rows. The first values sit on rows 10 to 280, and the
// second scan's header starts at row 281.
TEST_F(ScanRows, EachScanOpensWithANumberedHeaderAndLogsOneRowPerValue) {
    connect();
    answer(run_scans(1));
    const XlsBook book = disconnect_and_read();

    expect_first_scan_header(book);
    for (const char* address : {"D5", "E5", "A6", "B6", "D6", "E6", "A7", "B7"}) {
        // 240 twips is 12 point, at 20 twips a point; the column heads on row 9 use 200 twips,
        // which is 10 point.
        EXPECT_TRUE(book.cell(0, address).bold) << address;
        EXPECT_EQ(book.cell(0, address).font_twips, 240) << address;
    }
    // The scan number is stored as a number even though it reads back as "1.0".
    EXPECT_EQ(book.cell(0, "B6").kind, "number");
    for (const char* address : {"A9", "B9", "C9", "D9"}) {
        EXPECT_TRUE(book.cell(0, address).bold) << address;
        EXPECT_EQ(book.cell(0, address).font_twips, 200) << address;
    }

    // Only a scan's first value row carries the date and time; the rows below it have just a label
    // and a value.
    EXPECT_EQ(book.row(0, 10), (XlsRow{"Volts1", "30001", "2026-12-14", "10:00:00"}));
    EXPECT_EQ(book.cell(0, "C10").kind, "date");
    EXPECT_EQ(book.cell(0, "D10").kind, "time");
    EXPECT_FALSE(book.cell(0, "A10").bold);
    EXPECT_EQ(book.row(0, 11), (XlsRow{"Volts2", "30003"}));
    // The scan's last value, 270 rows below the first.
    EXPECT_EQ(book.row(0, 10 + 270), (XlsRow{"ITHD F L3", "30567"}));

    // Row where the second scan's header_1 goes; its number and its first value's time, 3 s after
    // the first scan's, come from the next scan.
    const int second = 10 + 271;
    EXPECT_EQ(book.row(0, second + 1), (XlsRow{"Query", "2.0", "", "Port Number:", "502"}));
    EXPECT_EQ(book.row(0, second + 2), (XlsRow{"response ", "2.0"}));
    EXPECT_EQ(book.row(0, second + 5), (XlsRow{"Volts1", "30001", "2026-12-14", "10:00:03"}));
}

// Pace::never leaves the third block's request unanswered, so the program shows the lost-meter
// notice and logs a timeout row. Answering that frame afterwards hides the notice, and the values
// that follow land under their own labels instead of shifting.
TEST_F(ScanRows, AValueAfterALostMeterHidesItsNoticeAndGoesUnderItsOwnLabel) {
    connect();
    run_meter_until_asked(40);
    const Frame third_block = run_meter_until_asked(80, Pace::never);
    ASSERT_TRUE(w.ipaddress_check_for_3x.visible());

    answer(third_block);
    EXPECT_FALSE(w.ipaddress_check_for_3x.visible());
    const XlsBook book = disconnect_and_read();
    EXPECT_EQ(book.row(0, 49), (XlsRow{"VArh Export", "TIMEOUT ENCOUNTERED"}));
    EXPECT_EQ(book.row(0, 50), (XlsRow{"VAh", "30081"}));
    EXPECT_EQ(book.row(0, 51), (XlsRow{"-", "30083"}));
}

// The log is open on these tabs only after an address edit stopped monitoring; nothing the page
// and the meter do there reaches it.
class OffMeasurementTabs : public testing::LogFixture, public ::testing::WithParamInterface<int> {
  protected:
    // Works each tab the way a user would. Byte 7 of a Modbus TCP frame is the function code, so 3
    // confirms a holding-register read went out, and the exception reply with code 2 must reach
    // the page's own message. The search tab needs meter time to finish its search. The closing 15
    // s of meter time would give any stray logging the chance to happen.
    void use_the_page() {
        switch (GetParam()) {
            case tab_read_write_4x:
                w.Combo1.set_list_index(2);
                w.SEND.click();
                ASSERT_EQ(socket.sent.back()[7], 3);
                answer(take_last_request(), testing::exception_reply(3, 2));
                EXPECT_EQ(w.transaction.text(), "Exception : 02 Illegal Data Address");
                break;
            case tab_user_assignable_mapping:
                w.read.click();
                ASSERT_EQ(socket.sent.back()[7], 3);
                answer(take_last_request(), testing::exception_reply(3, 2));
                EXPECT_EQ(dialogs.shown.back().text, "Exception : 02 Illegal Data Address");
                break;
            default:
                run_meter(10'000);
                EXPECT_TRUE(w.Form6.form.visible()) << "no meter answered the search";
                break;
        }
        run_meter(15'000);
    }
};

// The first block is logged, the second is asked but never answered, and then retyping the address
// stops monitoring while the log file stays open.
TEST_P(OffMeasurementTabs, NothingIsLogged) {
    connect();
    answer(run_meter_until_asked(0));
    run_meter_until_asked(40);
    // The file is located before the address edit, which is what closes monitoring.
    const auto file = location();
    retype_address();
    select_tab(GetParam());
    use_the_page();

    // close_window returning 0 is the clean exit; the file is read only after that.
    ASSERT_EQ(close_window(), 0);
    const XlsBook book = testing::read_log(file);
    // The first block's last value and the end block two rows below it show that no row from the
    // page's requests came in between.
    EXPECT_EQ(book.row(0, 29), (XlsRow{"Phase Angle2", "30039"}));
    EXPECT_EQ(book.row(0, 31), end_block);
}

// Covers every tab that is not a measurement tab, each tested once.
INSTANTIATE_TEST_SUITE_P(Tabs0To3, OffMeasurementTabs,
                         ::testing::Values(tab_read_write_4x, tab_search_devices,
                                           tab_user_assignable_mapping));

class FailureRows : public testing::LogFixture {
  protected:
    // Rows from `first` on: `labels`, each saying `text`, the first label of the table dated.
    static void expect_rows(const XlsBook& book, int first, const std::vector<std::string>& labels,
                            const std::string& text, const std::string& time = "") {
        // Only the row labelled Volts1 gets the date and time cells, and the time is left empty
        // unless it is given.
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const int row = first + static_cast<int>(i);
            XlsRow expected{labels[i], text};
            if (labels[i] == "Volts1") {
                expected[2] = "2026-12-14";
                expected[3] = time;
            }
            EXPECT_EQ(book.row(0, row), expected) << "row " << row;
        }
    }

    // No request of the program asks for nothing, nor for more rows than its table has left:
    // these failures are arranged by hand, the current cell and the registers outstanding.
    void fail_by_hand(int row, int value_column, int registers) {
        // Each value is narrowed to uint8_t, so only values from 0 to 255 keep their meaning.
        w.polling.list_row = static_cast<std::uint8_t>(row);
        w.polling.list_value_column = static_cast<std::uint8_t>(value_column);
        w.transport.length = static_cast<std::uint8_t>(registers);
        // Logged as a timeout, as if the arranged request had gone unanswered.
        log_failed_request(w, RequestFailure::timeout);
    }
};

// The second call asks for the block at offset 40 and never answers, so every first-block label
// gets a timeout row, the Volts1 row stamped with the time checked below.
TEST_F(FailureRows, AnUnansweredFirstBlockGetsItsHeaderAndATimeoutRowPerParameter) {
    connect();
    run_meter_until_asked(0);
    run_meter_until_asked(40, Pace::never);

    const XlsBook book = disconnect_and_read();
    expect_first_scan_header(book);
    expect_rows(book, 10, testing::first_block_labels(), "TIMEOUT ENCOUNTERED", "10:00:13");
    EXPECT_EQ(book.row(0, 31), end_block);
}

// With sends failing, the second block never goes out; its rows say the device is disconnected,
// while the first block's values stay above them.
TEST_F(FailureRows, ABlockThatCannotBeSentIsLoggedAsALostMeterBetweenItsNeighbours) {
    connect();
    answer(run_meter_until_asked(0));
    socket.fail_sends = true;
    run_silent_meter(150);
    socket.fail_sends = false;

    const XlsBook book = disconnect_and_read();
    EXPECT_EQ(book.row(0, 29), (XlsRow{"Phase Angle2", "30039"}));
    expect_rows(book, 30, testing::second_block_labels(), "DEVICE DISCONNECTED");
    EXPECT_EQ(book.row(0, 51), end_block);
}

// Zero registers outstanding at row 1 still writes the scan header and one row before the end
// block.
TEST_F(FailureRows, NothingOutstandingAtTheFirstLabelStillOpensTheScan) {
    connect();
    fail_by_hand(1, 2, 0);
    const XlsBook book = disconnect_and_read();
    EXPECT_EQ(book.row(0, 5), header_1);
    EXPECT_EQ(book.row(0, 9), header_5);
    EXPECT_EQ(book.row(0, 11), end_block);
}

// Row 90 with 8 registers outstanding gives four rows, two registers each. Row 90 is labelled
// V2-3; the table's last row is V3-1, so the three rows past it all repeat that label. Starting
// mid-table writes no scan header, so the rows begin at row 5, straight below the start block.
TEST_F(FailureRows, RowsPastTheTablesLastRowRepeatItsLabel) {
    connect();
    fail_by_hand(90, 2, 8);
    const XlsBook book = disconnect_and_read();
    expect_rows(book, 5,
                {"V2-3(Calculated)", "V3-1(Calculated)", "V3-1(Calculated)", "V3-1(Calculated)"},
                "TIMEOUT ENCOUNTERED");
    EXPECT_EQ(book.row(0, 10), end_block);
}

// A tab 1 scan is its five header rows and 271 value rows: from row 65260 it ends on row 65536.
// Whole scans, the notices of a meter busy at the first block (six rows each) and a tab 4 scan cut
// after its first block (25 rows) bring the log to the row before the scan.
class SheetRollover : public testing::LogFixture {
  protected:
    // Each busy exception reply (exception code 5) adds a six-row notice, and the program asks for
    // the first block again. The request still waiting is returned to the caller.
    Frame busy_notices(int notices) {
        Frame request = run_meter_until_asked(tab1_first_block);
        for (int notice = 0; notice < notices; ++notice) {
            answer(request, testing::exception_reply(4, 5));
            request = run_meter_until_asked(tab1_first_block);
        }
        return request;
    }
    // Answers only tab 4's first block before switching back, which leaves 25 rows and cuts that
    // scan short.
    void tab4_scan_cut_after_its_first_block() {
        select_tab(tab_sag_swell);
        answer(run_meter_until_asked(tab4_first_block));
        select_tab(tab_read_only_3x);
    }
};

// After 65260 rows, the next scan's 276 rows end exactly on row 65536, so it stays on the first
// sheet.
TEST_F(SheetRollover, AScanThatJustFitsEndsOnTheSheetsLastRow) {
    connect();
    const auto file = location();
    answer(busy_notices(20));
    // With the scan just begun, 236 whole scans: 4 + 20 * 6 + 236 * 276 = 65260.
    answer(run_scans(235));
    // Begins one more scan; sheet 1 is full, so it opens sheet 2.
    answer(run_meter_until_asked(tab1_first_block));
    disconnect();

    const XlsBook book = testing::read_log(file, tab1_scan_rows + 1);
    EXPECT_EQ(book.sheets[0].rows, 65536);
    EXPECT_EQ(book.row(0, 65261), header_1);
    EXPECT_EQ(book.row(0, 65266)[0], "Volts1");
    EXPECT_EQ(book.row(0, 65536), (XlsRow{"ITHD F L3", "30567"}));
    // A later sheet starts with a scan header at row 1 and no start block, so its first value is
    // on row 6.
    EXPECT_EQ(book.row(1, 1), header_1);
    EXPECT_EQ(book.row(1, 6)[0], "Volts1");
}

// The log reaches row 65261, so a 276-row scan would end on row 65537. The whole scan therefore
// opens sheet 2, and sheet 1 ends at 65261.
TEST_F(SheetRollover, AScanOneRowLongerStartsOnTheNextSheet) {
    connect();
    const auto file = location();
    // The first block asked for once more is dropped with the tab.
    busy_notices(16);
    tab4_scan_cut_after_its_first_block();
    // 4 + 16 * 6 + 25 + 236 * 276 = 65261.
    answer(run_scans(236));
    disconnect();

    const XlsBook book = testing::read_log(file, tab1_scan_rows + 1);
    EXPECT_EQ(book.sheets[0].rows, 65261);
    EXPECT_EQ(book.row(0, 65261), (XlsRow{"ITHD F L3", "30567"}));
    EXPECT_EQ(book.row(1, 1), header_1);
    EXPECT_EQ(book.row(1, 5), header_5);
    const XlsRow first_value = book.row(1, 6);
    EXPECT_EQ(first_value[0], "Volts1");
    EXPECT_EQ(first_value[1], "30001");
}

// A sheet holds 237 tab 1 scans, the first sheet its start block as well.
TEST_F(SheetRollover, AfterTheWorkbooksThreeSheetsEachChangeAddsASheetLast) {
    connect();
    const auto file = location();
    answer(run_scans(4 * 237));
    disconnect();

    const XlsBook book = testing::read_log(file, 6);
    ASSERT_EQ(book.sheets.size(), 5u);
    for (int sheet = 0; sheet < 5; ++sheet) {
        // Sheets added past the workbook's first three keep the same naming pattern, Sheet4 and
        // Sheet5.
        EXPECT_EQ(book.sheets[static_cast<std::size_t>(sheet)].name,
                  "Sheet" + std::to_string(sheet + 1));
    }
    EXPECT_EQ(book.row(4, 1), header_1);
    EXPECT_EQ(book.row(4, 5), header_5);
    EXPECT_EQ(book.row(4, 6)[0], "Volts1");
}

// The whole scan is fitted on a sheet before it starts, so no scan reaches the last row midway:
// the row is put there by hand.
TEST_F(SheetRollover, RowsThatReachTheLastRowMidScanGoOnOnTheNextSheet) {
    connect();
    answer(run_meter_until_asked(0));
    const Frame second_block = run_meter_until_asked(40);
    // Moves the row counter just below the sheet's end between two blocks, so the second block's
    // rows spill over the sheet boundary.
    w.log.log_row = 65530;
    answer(second_block);
    const XlsBook book = disconnect_and_read();

    EXPECT_EQ(book.sheets[0].rows, 65536);
    EXPECT_EQ(book.row(0, 65536), (XlsRow{"Watts Avg", "30051"}));
    // The block goes on at row 1 of sheet 2 with no new header, continuing its labels in order.
    EXPECT_EQ(book.row(1, 1), (XlsRow{"Watts Sum", "30053"}));
    EXPECT_EQ(book.row(1, 14), (XlsRow{"VArh Export", "30079"}));
}

}  // namespace
}  // namespace tarvik
