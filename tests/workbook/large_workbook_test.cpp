/*
 * Saves a workbook big enough that its compound file needs DIFAT sectors, then reads it back and
 * checks the first and last rows of every sheet. Each row's label and value are computed from a
 * row number that runs on across all sheets. The check therefore recomputes the expected text with
 * the same two functions instead of keeping 330,000 pairs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/workbook/workbook.h"
#include "support/temporary_folder.h"
#include "support/xls_read_back.h"
#include "workbook/cell_name.h"

namespace tarvik::workbook {
namespace {

using ::tarvik::testing::TemporaryFolder;

using tarvik::testing::read_xls;
using tarvik::testing::XlsBook;
using tarvik::testing::XlsCell;

// An hour of logging: 330,000 rows of a label from a small repeating set and a value text that
// is different in every row, spread over six sheets as the log's sheet rollover does.
constexpr int sheet_count = 6;
constexpr int rows_per_sheet = 55000;
// Row numbers taken modulo this give the label, so labels repeat while values never do.
constexpr int label_count = 271;
// With 512-byte sectors the header lists 109 FAT sectors, enough for 109 * 128 sectors.
constexpr std::uintmax_t largest_file_without_difat = 109u * 128u * 512u;

std::string label(int row) {
    std::string text = "Parameter ";
    text += std::to_string(row % label_count);
    return text;
}

// Gives 200 + row / 10000 with four decimals, e.g. row 12345 gives "201.2345". The largest row,
// 329999, gives "232.9999", which fits the 16-byte buffer.
std::string value(int row) {
    char text[16];
    std::snprintf(text, sizeof text, "%.4f", 200 + row / 10000.0);
    return text;
}

TEST(LargeWorkbook, HourOfLoggingSavesAndReadsBackAtBothEnds) {
    TemporaryFolder folder;
    const std::filesystem::path file = folder / "hour.xls";
    {
        Workbook book;
        while (book.worksheet_count() < sheet_count) book.add_worksheet_last();
        // row keeps counting across sheets, so the first row of sheet 2 is row 55000 and gets
        // label(55000).
        for (int sheet = 1, row = 0; sheet <= sheet_count; ++sheet) {
            for (int sheet_row = 1; sheet_row <= rows_per_sheet; ++sheet_row, ++row) {
                book.worksheet(sheet).set_text(testing::cell_name("A", sheet_row), label(row));
                book.worksheet(sheet).set_text(testing::cell_name("B", sheet_row), value(row));
            }
        }
        book.save_as(file);
    }
    // A smaller file would not reach the DIFAT path, and then the read-back would prove nothing
    // about it.
    ASSERT_GT(std::filesystem::file_size(file), largest_file_without_difat)
        << "the file must be large enough to need DIFAT sectors";

    constexpr int edge_rows = 2;
    const XlsBook read = read_xls(file, edge_rows);
    EXPECT_TRUE(read.warnings.empty());
    ASSERT_EQ(static_cast<int>(read.sheets.size()), sheet_count);
    for (int sheet = 0; sheet < sheet_count; ++sheet) {
        SCOPED_TRACE(::testing::Message() << "sheet " << sheet + 1);
        EXPECT_EQ(read.sheets[sheet].rows, rows_per_sheet);
        // Two columns at edge_rows rows at each end give 2 * 2 * 2 = 8 cells, so the read must
        // hold only the sheet's ends.
        EXPECT_EQ(read.cell_count(sheet), 2 * 2 * edge_rows);
        for (const int sheet_row : {1, 2, rows_per_sheet - 1, rows_per_sheet}) {
            // Inverts the writing loop: the second sheet (index 1) at sheet_row 1 gives row 55000.
            const int row = sheet * rows_per_sheet + sheet_row - 1;
            const XlsCell* a = read.find(sheet, testing::cell_name("A", sheet_row));
            const XlsCell* b = read.find(sheet, testing::cell_name("B", sheet_row));
            ASSERT_NE(a, nullptr);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(a->value, label(row));
            EXPECT_EQ(b->value, value(row));
        }
    }
}

}  // namespace
}  // namespace tarvik::workbook
