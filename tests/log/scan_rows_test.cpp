#include <gtest/gtest.h>

#include "log/exception_rows.h"
#include "log/log_fixture.h"
#include "log/scan_rows.h"
#include "platform/workbook/workbook.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::XlsBook;
using testing::XlsRow;

class ScanRows : public testing::LogFixture {};

TEST_F(ScanRows, EachScanOpensWithANumberedHeaderAndLogsOneRowPerValue) {
    connect();
    log_scan();
    loop.advance(1500);
    log_values(0, 1);
    const XlsBook book = disconnect_and_read();

    EXPECT_EQ(book.row(0, 5), (XlsRow{"", "", "", "Ip address:", "127.0.0.1"}));
    EXPECT_EQ(book.row(0, 6), (XlsRow{"Query", "1.0", "", "Port Number:", "502"}));
    EXPECT_EQ(book.row(0, 7), (XlsRow{"response ", "1.0"}));
    EXPECT_EQ(book.row(0, 8), XlsRow{});
    EXPECT_EQ(book.row(0, 9), (XlsRow{"Parameter ", "Value", "Date", "Time"}));
    for (const char* address : {"D5", "E5", "A6", "B6", "D6", "E6", "A7", "B7"}) {
        EXPECT_TRUE(book.cell(0, address).bold) << address;
        EXPECT_EQ(book.cell(0, address).font_twips, 240) << address;
    }
    EXPECT_EQ(book.cell(0, "B6").kind, "number");
    for (const char* address : {"A9", "B9", "C9", "D9"}) {
        EXPECT_TRUE(book.cell(0, address).bold) << address;
        EXPECT_EQ(book.cell(0, address).font_twips, 200) << address;
    }

    EXPECT_EQ(book.row(0, 10), (XlsRow{"Volts1", "0.5", "2026-12-14", "10:00:00"}));
    EXPECT_EQ(book.cell(0, "C10").kind, "date");
    EXPECT_EQ(book.cell(0, "D10").kind, "time");
    EXPECT_FALSE(book.cell(0, "A10").bold);
    EXPECT_EQ(book.row(0, 11), (XlsRow{"Volts2", "1.5"}));
    EXPECT_EQ(book.row(0, 10 + 270), (XlsRow{"ITHD F L3", "270.5"}));

    const int second = 10 + 271;
    EXPECT_EQ(book.row(0, second + 1), (XlsRow{"Query", "2.0", "", "Port Number:", "502"}));
    EXPECT_EQ(book.row(0, second + 2), (XlsRow{"response ", "2.0"}));
    EXPECT_EQ(book.row(0, second + 5), (XlsRow{"Volts1", "0.5", "2026-12-14", "10:00:01"}));
}

TEST_F(ScanRows, AValueRowHidesTheLostMeterNoticeAndLeavesTheCursorToTheTransport) {
    connect();
    w.ipaddress_check_for_3x.set_visible(true);
    w.transport.length = 4;
    log_value(5, "12.25");
    EXPECT_FALSE(w.ipaddress_check_for_3x.visible());
    EXPECT_EQ(w.polling.list_row, 6);
    EXPECT_EQ(w.transport.length, 4);
}

class OffMeasurementTabs : public testing::LogFixture, public ::testing::WithParamInterface<int> {};

TEST_P(OffMeasurementTabs, NothingIsLoggedAndNothingChanges) {
    connect();
    log_values(0, 3);
    w.SSTab1.set_tab(GetParam());
    w.polling.list_row = 1;
    w.polling.list_value_column = 2;
    w.transport.length = 4;
    const double row = w.log.log_row;

    log_measurement(w, "Volts1", "230");
    log_failed_request(w, RequestFault::no_reply);
    log_exception(w, 2);

    EXPECT_EQ(w.log.log_row, row);
    EXPECT_EQ(w.polling.list_row, 1);
    EXPECT_EQ(w.transport.length, 4);
    EXPECT_EQ(w.log.query_number, 2);
    EXPECT_EQ(w.log.log_worksheet->last_row(), row);
}

INSTANTIATE_TEST_SUITE_P(Tabs0To3, OffMeasurementTabs,
                         ::testing::Values(tab_read_write_4x, tab_search_devices,
                                           tab_user_assignable_mapping));

struct FailureCase {
    const char* name;
    int first_entry;
    int registers;
    bool send_failed;
    std::vector<XlsRow> rows;  // from the row after the start block
    int list_row_after;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class FailureRows : public testing::LogFixture,
                    public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureRows, OneRowPerParameterOfTheFailedRequest) {
    const FailureCase& c = GetParam();
    connect();
    log_failure(c.first_entry, c.registers, c.send_failed);
    EXPECT_EQ(w.transport.length, 0);
    EXPECT_EQ(w.polling.list_row, c.list_row_after);

    const XlsBook book = disconnect_and_read();
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        EXPECT_EQ(book.row(0, 5 + static_cast<int>(i)), c.rows[i]) << "row " << 5 + i;
    }
    EXPECT_EQ(book.row(0, 5 + static_cast<int>(c.rows.size()) + 1),
              (XlsRow{"Connection Termination Timing"}));
}

const XlsRow header_1{"", "", "", "Ip address:", "127.0.0.1"};
const XlsRow header_2{"Query", "1.0", "", "Port Number:", "502"};
const XlsRow header_3{"response ", "1.0"};
const XlsRow header_5{"Parameter ", "Value", "Date", "Time"};

INSTANTIATE_TEST_SUITE_P(
    TimeoutsAndSendFailures, FailureRows,
    ::testing::Values(FailureCase{"TimeoutOfTheFirstBlock",
                                  0,
                                  6,
                                  false,
                                  {header_1,
                                   header_2,
                                   header_3,
                                   {},
                                   header_5,
                                   {"Volts1", "TIMEOUT ENCOUNTERED", "2026-12-14", "10:00:00"},
                                   {"Volts2", "TIMEOUT ENCOUNTERED"},
                                   {"Volts3", "TIMEOUT ENCOUNTERED"}},
                                  4},
                      FailureCase{"SendFailureInTheMiddle",
                                  3,
                                  4,
                                  true,
                                  {{"Current1", "DEVICE DISCONNECTED"},
                                   {"Current2", "DEVICE DISCONNECTED"}},
                                  6},
                      FailureCase{"NothingOutstandingAtTheFirstLabel",
                                  0,
                                  0,
                                  false,
                                  {header_1, header_2, header_3, {}, header_5},
                                  1},
                      FailureCase{"StopsAtTheTablesLastRow",
                                  89,
                                  8,
                                  false,
                                  {{"V2-3(Calculated)", "TIMEOUT ENCOUNTERED"},
                                   {"V3-1(Calculated)", "TIMEOUT ENCOUNTERED"},
                                   {"V3-1(Calculated)", "TIMEOUT ENCOUNTERED"},
                                   {"V3-1(Calculated)", "TIMEOUT ENCOUNTERED"}},
                                  91}),
    [](const auto& test) { return std::string(test.param.name); });

class SheetRollover : public testing::LogFixture {
  protected:
    void scan_from_row(double row, int values = 1) {
        w.log.log_row = row;
        log_values(0, values - 1);
    }
};

// A tab 1 scan is its five header rows and 271 value rows: from row 65260 it ends on row 65536.
TEST_F(SheetRollover, AScanStartsOnTheNextSheetWhenItWouldNotFitWhole) {
    connect();
    scan_from_row(65260, 271);
    EXPECT_EQ(w.log.log_sheet_index, 1);
    EXPECT_EQ(w.log.log_row, 65536);
    scan_from_row(65261);
    EXPECT_EQ(w.log.log_sheet_index, 2);
    EXPECT_EQ(w.log.log_row, 6);
    const XlsBook book = disconnect_and_read();

    EXPECT_EQ(book.row(0, 65261), header_1);
    EXPECT_EQ(book.row(0, 65266)[0], "Volts1");
    EXPECT_EQ(book.row(0, 65536)[0], "ITHD F L3");
    EXPECT_EQ(book.row(1, 1), header_1);
    EXPECT_EQ(book.row(1, 6)[0], "Volts1");
}

TEST_F(SheetRollover, AfterTheWorkbooksThreeSheetsEachChangeAddsASheetLast) {
    connect();
    for (int change = 0; change < 4; ++change) scan_from_row(65469);
    EXPECT_EQ(w.log.log_sheet_index, 5);
    const XlsBook book = disconnect_and_read();

    ASSERT_EQ(book.sheets.size(), 5u);
    for (int sheet = 0; sheet < 5; ++sheet) {
        EXPECT_EQ(book.sheets[static_cast<std::size_t>(sheet)].name,
                  "Sheet" + std::to_string(sheet + 1));
    }
    EXPECT_EQ(book.row(4, 1), header_1);
    EXPECT_EQ(book.row(4, 5), header_5);
}

TEST_F(SheetRollover, RowsThatReachTheLastRowMidScanGoOnOnTheNextSheet) {
    connect();
    log_values(0, 9);
    w.log.log_row = 65530;
    log_values(10, 20);
    EXPECT_EQ(w.log.log_sheet_index, 2);
    EXPECT_EQ(w.log.log_row, 5);
    const XlsBook book = disconnect_and_read();

    EXPECT_EQ(book.sheets[0].rows, 65536);
    EXPECT_EQ(book.row(0, 65536)[0], "PF1");
    EXPECT_EQ(book.row(1, 1)[0], "PF2");
    EXPECT_EQ(book.row(1, 5)[1], testing::LogFixture::value_of(20));
}

}  // namespace
}  // namespace tarvik
