/*
 * Builds one workbook through a hidden Application the way the measurement log fills one, saves
 * it, and checks the read-back of every sheet. The checks cover bold and font size, text, number,
 * date and time cells, empty texts, non-ASCII texts, far dates and the last row.
 * expected_read_cell turns a written value and its formatting into the cell the reader should
 * report, so each check compares against what was written. The save and its read happen once in
 * SetUpTestSuite and are shared by every test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "platform/workbook/application.h"
#include "support/temporary_folder.h"
#include "support/xls_read_back.h"
#include "workbook/cell_name.h"
#include "workbook/write_sequences.h"

namespace tarvik::workbook {
namespace {

using ::tarvik::testing::TemporaryFolder;

using tarvik::testing::read_xls;
using tarvik::testing::XlsBook;
using tarvik::testing::XlsCell;

constexpr Date connect_date{2017, 3, 7};
constexpr TimeOfDay connect_time{14, 5, 9};
// From this row down, column C of the second sheet holds one write sequence per row, in the order
// write_sequences returns them; the check walks the same order.
constexpr int first_sequence_row = 10;

// What xlrd reports for a value, or nullopt when it must show no cell at all.
std::optional<XlsCell> expected_read_cell(const CellValue& value, bool bold, double size) {
    // Points times 20, truncated: 10 points is 200 twips and 12 points is 240.
    const int twips = static_cast<int>(size * 20);
    char text[32];
    if (const auto* s = std::get_if<std::string>(&value)) return XlsCell{"text", bold, twips, *s};
    if (const auto* d = std::get_if<double>(&value)) {
        // Numbers are compared with one decimal, so the 1 written to B6 reads as "1.0".
        std::snprintf(text, sizeof text, "%.1f", *d);
        return XlsCell{"number", bold, twips, text};
    }
    if (const auto* d = std::get_if<Date>(&value)) {
        // connect_date reads back as "2017-03-07" and connect_time as "14:05:09".
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", d->year, d->month, d->day);
        return XlsCell{"date", bold, twips, text};
    }
    if (const auto* t = std::get_if<TimeOfDay>(&value)) {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", t->hour, t->minute, t->second);
        return XlsCell{"time", bold, twips, text};
    }
    // A cell without a value still shows as blank when it is bold or not 10 points; a plain empty
    // cell must not appear at all.
    if (bold || twips != 200) return XlsCell{"blank", bold, twips, ""};
    return std::nullopt;
}

// Fails when a cell exists where none is expected. Otherwise it stops if the cell is missing and
// compares kind, value, bold and font size.
void expect_cell(const XlsBook& read, int sheet, const std::string& address,
                 const std::optional<XlsCell>& expected) {
    SCOPED_TRACE(std::to_string(sheet) + "!" + address);
    const XlsCell* cell = read.find(sheet, address);
    if (!expected) {
        EXPECT_EQ(cell, nullptr) << "expected no cell";
        return;
    }
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->kind, expected->kind);
    EXPECT_EQ(cell->value, expected->value);
    EXPECT_EQ(cell->bold, expected->bold);
    EXPECT_EQ(cell->font_twips, expected->font_twips);
}

// Expects plain text by default: not bold, 10 points.
void expect_text(const XlsBook& read, int sheet, const std::string& address,
                 const std::string& text, bool bold = false, double size = 10) {
    expect_cell(read, sheet, address, expected_read_cell(text, bold, size));
}

// A workbook written the way the measurement log writes one: a start block, a scan header with
// 12-point cells, parameter rows, an end block; then the other sheets and added ones.
class SavedWorkbook : public ::testing::Test {
  protected:
    // The Application goes out of scope when setup ends; only the folder and the read, held by
    // static pointers, outlive it.
    static void SetUpTestSuite() {
        folder_ = new TemporaryFolder;
        Application application;
        application.set_visible(false);
        Workbook& book = application.add_workbook();

        Worksheet& log = book.worksheet(1);
        const auto bold_text = [&](const std::string& address, const std::string& text) {
            log.set_bold(address);
            log.set_text(address, text);
        };
        bold_text("A2", "Connection Established Timing");
        bold_text("A3", "Start Date:");
        log.set_bold("B3");
        log.set_date("B3", connect_date);
        bold_text("A4", "Start Time:");
        log.set_bold("B4");
        log.set_time("B4", connect_time);
        // These four scan-header cells are made bold and 12 points before their values are
        // written.
        for (const char* address : {"D5", "E5", "A6", "B6"}) {
            log.set_bold(address);
            log.set_font_size(address, 12);
        }
        log.set_text("D5", "Ip address:");
        log.set_text("E5", "127.0.0.1");
        log.set_text("A6", "Query");
        log.set_number("B6", 1);
        // Texts written empty must leave no cell: A7 and B7 are checked as absent and add nothing
        // to sheet 1's count.
        log.set_text("A7", "");
        log.set_text("B7", "");
        // The trailing space is part of the text and must read back unchanged.
        bold_text("A8", "Parameter ");
        log.set_text("A9", "Volts1");
        log.set_text("B9", "230.5123");
        log.set_date("C9", connect_date);
        log.set_time("D9", connect_time);

        Worksheet& sequences = book.worksheet(2);
        int row = first_sequence_row;
        for (const testing::WriteSequence& sequence : testing::write_sequences()) {
            sequence.write(sequences, testing::cell_name("C", row++));
        }

        Worksheet& texts = book.worksheet(3);
        texts.set_text("A1", "Напряжение L1");
        texts.set_text("A2", "µs and °C");
        texts.set_text("A3", "ratio \xF0\x9F\x98\x80 ok");
        // Dates at both ends of the accepted range, plus a leap day.
        texts.set_date("A4", {1900, 3, 1});
        texts.set_date("A5", {9999, 12, 31});
        texts.set_date("A6", {2024, 2, 29});
        texts.set_time("A7", {0, 0, 0});
        // E65536 is on the last row an xls sheet holds, which gives the third sheet a row count of
        // 65536.
        texts.set_text("E65536", "last row");

        // Added sheets follow the three default ones and become Sheet4 and Sheet5.
        book.add_worksheet_last().set_text("A1", "fourth");
        book.add_worksheet_last().set_text("B2", "fifth");

        book.save_as(folder_->path() / "log.xls");
        read_ = new XlsBook(read_xls(folder_->path() / "log.xls"));
    }

    static void TearDownTestSuite() {
        delete read_;
        delete folder_;
    }

    static inline TemporaryFolder* folder_ = nullptr;
    static inline XlsBook* read_ = nullptr;
};

TEST_F(SavedWorkbook, OpensWithoutReaderWarnings) {
    for (const std::string& warning : read_->warnings) ADD_FAILURE() << warning;
}

TEST_F(SavedWorkbook, KeepsThreeDefaultSheetsThenAddedOnesInOrder) {
    const std::vector<std::string> names = {"Sheet1", "Sheet2", "Sheet3", "Sheet4", "Sheet5"};
    ASSERT_EQ(read_->sheets.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(read_->sheets[i].name, names[i]);
    // Read sheets are zero-based, so index 3 is the fourth sheet.
    expect_text(*read_, 3, "A1", "fourth");
    expect_text(*read_, 4, "B2", "fifth");
    EXPECT_EQ(read_->cell_count(3), 1);
    EXPECT_EQ(read_->cell_count(4), 1);
}

TEST_F(SavedWorkbook, StartBlockHoldsBoldTextsAndDateValues) {
    expect_text(*read_, 0, "A2", "Connection Established Timing", true);
    expect_text(*read_, 0, "A3", "Start Date:", true);
    expect_cell(*read_, 0, "B3", expected_read_cell(connect_date, true, 10));
    expect_cell(*read_, 0, "B4", expected_read_cell(connect_time, true, 10));
    // Nothing was written to A1, so it must not appear.
    EXPECT_EQ(read_->find(0, "A1"), nullptr);
}

TEST_F(SavedWorkbook, ScanHeaderCellsAreTwelvePointBold) {
    expect_text(*read_, 0, "D5", "Ip address:", true, 12);
    expect_text(*read_, 0, "E5", "127.0.0.1", true, 12);
    expect_cell(*read_, 0, "B6", expected_read_cell(1.0, true, 12));
    expect_text(*read_, 0, "A8", "Parameter ", true);
    EXPECT_EQ(read_->find(0, "A7"), nullptr);
    EXPECT_EQ(read_->find(0, "B7"), nullptr);
}

TEST_F(SavedWorkbook, ParameterRowHoldsPlainTextsAndTheScanTime) {
    expect_text(*read_, 0, "A9", "Volts1");
    expect_text(*read_, 0, "B9", "230.5123");
    expect_cell(*read_, 0, "C9", expected_read_cell(connect_date, false, 10));
    expect_cell(*read_, 0, "D9", expected_read_cell(connect_time, false, 10));
    // The count is 14: A2 to A4 and B3 to B4 make 5, D5, E5, A6 and B6 make 4, then A8 makes 1,
    // and A9 to D9 make 4.
    EXPECT_EQ(read_->cell_count(0), 14) << "empty texts must not leave cells";
}

TEST_F(SavedWorkbook, CellsHoldWhatTheirWritesLeave) {
    int row = first_sequence_row;
    for (const testing::WriteSequence& sequence : testing::write_sequences()) {
        SCOPED_TRACE(sequence.name);
        expect_cell(*read_, 1, testing::cell_name("C", row++),
                    expected_read_cell(sequence.value, sequence.bold, sequence.font_size));
    }
}

TEST_F(SavedWorkbook, TextsAndDatesOutsideAsciiAndTodayRoundTrip) {
    expect_text(*read_, 2, "A1", "Напряжение L1");
    expect_text(*read_, 2, "A2", "µs and °C");
    expect_text(*read_, 2, "A3", "ratio \xF0\x9F\x98\x80 ok");
    expect_cell(*read_, 2, "A4", expected_read_cell(Date{1900, 3, 1}, false, 10));
    expect_cell(*read_, 2, "A5", expected_read_cell(Date{9999, 12, 31}, false, 10));
    expect_cell(*read_, 2, "A6", expected_read_cell(Date{2024, 2, 29}, false, 10));
    expect_cell(*read_, 2, "A7", expected_read_cell(TimeOfDay{0, 0, 0}, false, 10));
}

TEST_F(SavedWorkbook, LastRowOfAnXlsSheetIsWritten) {
    expect_text(*read_, 2, "E65536", "last row");
    // Index 2 is the third sheet, the one E65536 was written to.
    EXPECT_EQ(read_->sheets.at(2).rows, 65536);
}

}  // namespace
}  // namespace tarvik::workbook
