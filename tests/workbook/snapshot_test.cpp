/*
 * Checks that a workbook snapshot, saved later, holds only what was written before it was taken.
 * Writes made after it, edits made on the same thread, a sheet added afterwards and rows written
 * from another thread while it saves must all stay out of the saved file. Before each test the
 * fixture fills Sheet1 with rows_before rows, and each test saves or reads back from its own
 * temporary folder. A separate test writes texts long enough to fill chunks and checks that each
 * one comes back whole.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/workbook/workbook.h"
#include "support/temporary_folder.h"
#include "support/xls_read_back.h"
#include "workbook/cell_name.h"

namespace tarvik::workbook {
namespace {

using ::tarvik::testing::TemporaryFolder;

using tarvik::testing::read_xls;
using tarvik::testing::XlsBook;
using testing::cell_name;

// More rows than one chunk of cell writes holds, so that a snapshot ends inside a chunk that
// later writes go on filling.
constexpr int rows_before = 5000;

// Each row gets its own value text, so a read-back can tell which row it holds, e.g. row 5000
// gives "value 5000".
std::string value_text(int row) {
    return "value " + std::to_string(row);
}

void write_rows(Worksheet& sheet, int first, int last) {
    for (int row = first; row <= last; ++row) {
        // Labels cycle through seven texts by row % 7 (row 8 gives "label 1"), so many rows repeat
        // a text while column B never does.
        sheet.set_text(cell_name("A", row), "label " + std::to_string(row % 7));
        sheet.set_text(cell_name("B", row), value_text(row));
    }
}

class Snapshot : public ::testing::Test {
  protected:
    Snapshot() { write_rows(book_.worksheet(1), 1, rows_before); }

    TemporaryFolder folder_;
    Workbook book_;
};

TEST_F(Snapshot, SavesTheWorkbookAsItWasWhenTakenWhateverIsWrittenAfter) {
    // The snapshot is taken before any of the edits below, so none of them may show in taken.xls.
    const WorkbookSnapshot taken = book_.snapshot();
    Worksheet& sheet = book_.worksheet(1);
    sheet.set_text("B1", "replaced after");
    sheet.set_bold("A2");
    sheet.set_number("C2", 7);
    // This runs the sheet on to 8000 rows, past the chunk the snapshot ended in.
    write_rows(sheet, rows_before + 1, rows_before + 3000);
    book_.add_worksheet_last().set_text("A1", "a sheet added after");

    taken.save_as(folder_ / "taken.xls");
    book_.save_as(folder_ / "now.xls");

    const XlsBook then = read_xls(folder_ / "taken.xls", 2);
    // Three sheets, because the fourth was added after the snapshot; now.xls has four.
    ASSERT_EQ(then.sheets.size(), 3u);
    EXPECT_EQ(then.sheets[0].rows, rows_before);
    EXPECT_EQ(then.cell(0, "B1").value, value_text(1));
    EXPECT_FALSE(then.cell(0, "A2").bold);
    // C2 was first written after the snapshot, so the cell must be absent, not just empty.
    EXPECT_EQ(then.find(0, "C2"), nullptr);
    EXPECT_EQ(then.cell(0, cell_name("B", rows_before)).value, value_text(rows_before));

    const XlsBook now = read_xls(folder_ / "now.xls", 2);
    ASSERT_EQ(now.sheets.size(), 4u);
    EXPECT_EQ(now.sheets[0].rows, rows_before + 3000);
    EXPECT_EQ(now.cell(0, "B1").value, "replaced after");
    EXPECT_TRUE(now.cell(0, "A2").bold);
    // The number 7 reads back as the text "7.0".
    EXPECT_EQ(now.cell(0, "C2").value, "7.0");
}

// What the log does: a save thread writes a snapshot while the window goes on logging.
TEST_F(Snapshot, SavedOnAnotherThreadWhileTheWorkbookGrowsIsWhole) {
    const WorkbookSnapshot taken = book_.snapshot();
    // The lambda holds taken and folder_ by reference, so both must outlive the thread, and join()
    // must come before the file is read.
    std::thread saving([&] { taken.save_as(folder_ / "taken.xls"); });
    // This writes rows 5001 to 60000 while the save runs.
    write_rows(book_.worksheet(1), rows_before + 1, 12 * rows_before);
    saving.join();

    const XlsBook read = read_xls(folder_ / "taken.xls", 2);
    // No reader warnings means the file written during the growth is whole.
    EXPECT_TRUE(read.warnings.empty());
    EXPECT_EQ(read.sheets[0].rows, rows_before);
    EXPECT_EQ(read.cell(0, cell_name("B", rows_before)).value, value_text(rows_before));
}

// Texts never straddle two chunks: one that does not fit in the rest of a chunk starts the next.
TEST(SnapshotTexts, LongTextsAroundChunkEndsStayWhole) {
    TemporaryFolder folder;
    Workbook book;
    Worksheet& sheet = book.worksheet(1);
    std::string longest;
    // 32767 euro signs make 98301 bytes but 32767 UTF-16 units, the most one text may hold
    // according to worksheet_test.
    for (int i = 0; i < 32767; ++i) longest += "\xE2\x82\xAC";  // the euro sign, 3 bytes
    for (int row = 1; row <= 8; ++row) {
        const std::string text =
            row == 5 ? longest : std::string(30000 + row, static_cast<char>('a' + row));
        sheet.set_text(cell_name("A", row), text);
    }
    const WorkbookSnapshot taken = book.snapshot();
    // This text is written after the snapshot, so A9 must be missing from long.xls.
    book.worksheet(1).set_text("A9", std::string(32000, 'z'));
    taken.save_as(folder / "long.xls");

    const XlsBook read = read_xls(folder / "long.xls");
    for (int row = 1; row <= 8; ++row) {
        const std::string expected =
            row == 5 ? longest : std::string(30000 + row, static_cast<char>('a' + row));
        EXPECT_EQ(read.cell(0, cell_name("A", row)).value, expected) << "row " << row;
        // The live sheet must still hold the same texts, not only the saved file.
        EXPECT_EQ(std::get<std::string>(sheet.cell(cell_name("A", row)).value), expected);
    }
    EXPECT_EQ(read.find(0, "A9"), nullptr);
}

}  // namespace
}  // namespace tarvik::workbook
