#include <gtest/gtest.h>

#include "log/exception_rows.h"
#include "log/log_fixture.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::XlsBook;
using testing::XlsRow;

const XlsRow query_row_1{"", "", "", "Ip address:", "127.0.0.1"};
const XlsRow query_row_2{"Query", "1.0", "", "Port Number:", "502"};
const XlsRow query_row_3{"response ", "1.0"};

struct ExceptionCase {
    const char* name;
    int code;
    int first_entry;
    int registers;
    int block_index;           // as the poll step has left it
    std::vector<XlsRow> rows;  // from the row after the start block
    int block_index_after;
    int list_row_after;
    int length_after;
};

void PrintTo(const ExceptionCase& c, std::ostream* out) {
    *out << c.name;
}

class ExceptionRows : public testing::LogFixture,
                      public ::testing::WithParamInterface<ExceptionCase> {
  protected:
    void answer_with_exception(const ExceptionCase& c) {
        set_current_entry(c.first_entry);
        w.transport.length = static_cast<std::uint8_t>(c.registers);
        w.polling.poll_block_index = static_cast<std::int16_t>(c.block_index);
        log_exception(w, c.code);
    }
};

TEST_P(ExceptionRows, AreLoggedByTheirCode) {
    const ExceptionCase& c = GetParam();
    connect();
    answer_with_exception(c);
    EXPECT_EQ(w.polling.poll_block_index, c.block_index_after);
    EXPECT_EQ(w.polling.list_row, c.list_row_after);
    EXPECT_EQ(w.transport.length, c.length_after);
    EXPECT_EQ(w.log.log_row, 4 + static_cast<double>(c.rows.size()));

    const XlsBook book = disconnect_and_read();
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        EXPECT_EQ(book.row(0, 5 + static_cast<int>(i)), c.rows[i]) << "row " << 5 + i;
    }
    for (const auto& [address, cell] : book.sheets[0].cells) {
        if (address.starts_with("A") && cell.value.starts_with("Exception")) {
            EXPECT_FALSE(cell.bold) << address;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ExceptionRows,
    ::testing::Values(
        ExceptionCase{"IllegalFunctionAtTheFirstBlock",
                      1,
                      0,
                      4,
                      2,
                      {{"Volts1", "Exception : 01 Illegal Function", "2026-12-14", "10:00:00"},
                       {"Volts2", "Exception : 01 Illegal Function"}},
                      2,
                      3,
                      0},
        ExceptionCase{"IllegalDataAddressLater",
                      2,
                      3,
                      4,
                      3,
                      {{"Current1", "Exception : 02 Illegal Data Address"},
                       {"Current2", "Exception : 02 Illegal Data Address"}},
                      3,
                      6,
                      0},
        ExceptionCase{"SlaveDeviceFailureAtTheFirstBlockAsksForItAgain",
                      4,
                      0,
                      6,
                      2,
                      {query_row_1,
                       query_row_2,
                       query_row_3,
                       {},
                       {"Exception : 04 Slave Device Failure"},
                       {}},
                      1,
                      1,
                      6},
        ExceptionCase{"SlaveDeviceBusyLaterHasNoDate",
                      5,
                      0,
                      4,
                      5,
                      {{"Volts1", "Exception : 05 Slave Device Busy"},
                       {"Volts2", "Exception : 05 Slave Device Busy"}},
                      5,
                      3,
                      0},
        ExceptionCase{"IllegalDataValueAtTheFirstBlock",
                      3,
                      0,
                      4,
                      2,
                      {{"Volts1", "Exception : 03 Illegal Data Value", "2026-12-14", "10:00:00"},
                       {"Volts2", "Exception : 03 Illegal Data Value"}},
                      2,
                      3,
                      0},
        ExceptionCase{"AnUnnamedCodeLater",
                      0x0B,
                      3,
                      4,
                      3,
                      {{"Current1", "Exception : 0B"}, {"Current2", "Exception : 0B"}},
                      3,
                      6,
                      0}),
    [](const auto& test) { return std::string(test.param.name); });

class ExceptionStartHeader : public testing::LogFixture {};

TEST_F(ExceptionStartHeader, AWorkbookWhoseFirstEntryIsAnExceptionBeginsWithTheStartBlock) {
    connect();
    w.log.log_row = 1;  // as a rotation leaves a new workbook
    set_current_entry(0);
    w.transport.length = 2;
    w.polling.poll_block_index = 2;
    log_exception(w, 5);
    EXPECT_EQ(w.log.query_number, 3) << "the start header and the notice each number a query";

    const XlsBook book = disconnect_and_read();
    EXPECT_EQ(book.row(0, 2), (XlsRow{"Connection Established Timing"}));
    EXPECT_EQ(book.row(0, 4), (XlsRow{"Start Time:", "10:00:00"}));
    EXPECT_EQ(book.row(0, 5), query_row_1);
    EXPECT_EQ(book.row(0, 6), query_row_2);
    EXPECT_EQ(book.row(0, 9), query_row_1);
    EXPECT_EQ(book.row(0, 10), (XlsRow{"Query", "2.0", "", "Port Number:", "502"}));
    EXPECT_EQ(book.row(0, 13), (XlsRow{"Exception : 05 Slave Device Busy"}));
}

TEST_F(ExceptionStartHeader, NothingIsLoggedWhileTheLogIsClosed) {
    connect();
    disconnect();
    set_current_entry(0);
    w.transport.length = 2;
    w.polling.poll_block_index = 2;
    log_exception(w, 4);
    EXPECT_EQ(w.polling.poll_block_index, 2);
    EXPECT_EQ(w.transport.length, 2);
    EXPECT_EQ(w.log.log_row, 1);
}

}  // namespace
}  // namespace tarvik
