/*
 * Checks Worksheet, Workbook and Application in memory, without saving. Each write sequence is
 * replayed on a fresh sheet and string table, with neighbour cells around it to catch writes that
 * spill over. Other tests cover last_row, rejection of input an .xls file cannot hold, the three
 * starting sheets and how more are added, and an Application emptied by quit().
 */
#include "platform/workbook/worksheet.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/workbook/application.h"
#include "platform/workbook/workbook.h"
#include "workbook/write_sequences.h"

namespace tarvik::workbook {
namespace {

TEST(Worksheet, CellHoldsWhatItsWritesLeave) {
    // Every sequence gets its own StringTable and Worksheet, so no state carries over from one
    // sequence to the next.
    for (const testing::WriteSequence& sequence : testing::write_sequences()) {
        SCOPED_TRACE(sequence.name);
        StringTable strings;
        Worksheet sheet("Sheet1", strings);
        // C4 is written before the sequence and D3 after it, so a write to C3 that touches a
        // neighbour shows up in the checks below.
        sheet.set_text("C4", "neighbour below");
        sequence.write(sheet, "C3");
        sheet.set_text("D3", "neighbour right");

        const CellContent content = sheet.cell("C3");
        EXPECT_EQ(content.value, sequence.value);
        EXPECT_EQ(content.bold, sequence.bold);
        EXPECT_EQ(content.font_size, sequence.font_size);
        // C4 must stay plain even in sequences that make C3 bold.
        EXPECT_FALSE(sheet.cell("C4").bold);
    }
}

TEST(Worksheet, LastRowCountsEveryWrittenRow) {
    StringTable strings;
    Worksheet sheet("Sheet1", strings);
    EXPECT_EQ(sheet.last_row(), 0);
    sheet.set_text("B7", "x");
    sheet.set_text("A3", "y");
    // last_row is the highest row written, not the row of the last write: A3 after B7 still gives
    // 7.
    EXPECT_EQ(sheet.last_row(), 7);
    sheet.set_bold("E65536");
    // A formatting-only write counts as well, and 65536 is the highest row that is accepted.
    EXPECT_EQ(sheet.last_row(), 65536);
}

TEST(Worksheet, RejectsWhatAnXlsFileCannotHold) {
    StringTable strings;
    Worksheet sheet("Sheet1", strings);
    EXPECT_THROW(sheet.set_text("A65537", "x"), std::out_of_range);
    EXPECT_THROW(sheet.set_bold("A65537"), std::out_of_range);
    EXPECT_THROW(sheet.set_text("A1", std::string(32768, 'x')), std::length_error);
    std::string emoji_text;
    // 16384 characters of two UTF-16 units each make 32768 units, one over the limit, so the limit
    // counts UTF-16 units and not bytes (65536) or characters (16384).
    for (int i = 0; i < 16384; ++i) emoji_text += "\xF0\x9F\x98\x80";  // two UTF-16 units each
    EXPECT_THROW(sheet.set_text("A1", emoji_text), std::length_error);
    // 2017 has no 29 February, and 1899-12-31 lies before the earliest date that is accepted.
    EXPECT_THROW(sheet.set_date("A1", {2017, 2, 29}), std::invalid_argument);
    EXPECT_THROW(sheet.set_date("A1", {1899, 12, 31}), std::invalid_argument);
    // Hours run from 0 to 23 and minutes from 0 to 59.
    EXPECT_THROW(sheet.set_time("A1", {24, 0, 0}), std::invalid_argument);
    EXPECT_THROW(sheet.set_time("A1", {12, 60, 0}), std::invalid_argument);
    EXPECT_THROW(sheet.set_font_size("A1", 0), std::invalid_argument);
    EXPECT_THROW(sheet.set_font_size("A1", 410), std::invalid_argument);
    // Every throw above must happen before the sheet changes.
    EXPECT_EQ(sheet.last_row(), 0) << "a rejected write must leave nothing behind";

    sheet.set_text("A1", std::string(32767, 'x'));
    EXPECT_EQ(std::get<std::string>(sheet.cell("A1").value).size(), 32767u);
}

TEST(Workbook, StartsWithThreeSheetsAndAddsNewOnesLast) {
    Workbook book;
    ASSERT_EQ(book.worksheet_count(), 3);
    Worksheet& first = book.worksheet(1);
    EXPECT_EQ(first.name(), "Sheet1");
    EXPECT_EQ(book.worksheet(3).name(), "Sheet3");
    // Sheets are numbered from 1, so both 0 and count + 1 are out of range.
    EXPECT_THROW(book.worksheet(0), std::out_of_range);
    EXPECT_THROW(book.worksheet(4), std::out_of_range);

    Worksheet& added = book.add_worksheet_last();
    book.add_worksheet_last();
    EXPECT_EQ(book.worksheet_count(), 5);
    // The reference returned by add_worksheet_last stays valid after a further add, and names
    // follow position: the fourth sheet is "Sheet4".
    EXPECT_EQ(&book.worksheet(4), &added);
    EXPECT_EQ(added.name(), "Sheet4");
    EXPECT_EQ(book.worksheet(5).name(), "Sheet5");
    EXPECT_EQ(&book.worksheet(1), &first);
}

TEST(Application, StartsHiddenAndDropsItsWorkbooksOnQuit) {
    Application application;
    EXPECT_FALSE(application.visible());

    Workbook& book = application.add_workbook();
    EXPECT_EQ(book.worksheet_count(), 3);
    application.add_workbook();
    EXPECT_EQ(application.workbook_count(), 2);
    application.quit();
    // After quit the application can still be used, and a new workbook again starts at Sheet1.
    EXPECT_EQ(application.workbook_count(), 0);
    EXPECT_EQ(application.add_workbook().worksheet(1).name(), "Sheet1");
}

}  // namespace
}  // namespace tarvik::workbook
