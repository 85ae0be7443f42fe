#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Texts of every length from 1 to 97 characters in three kinds of characters, so that the
// shared string table crosses its 8224-byte record limit at every kind of place: between
// strings, inside one-byte and two-byte characters, next to a surrogate pair.
std::string varied_text(int index) {
    static const char* const pieces[] = {"a", "\xC2\xB5", "\xD0\x96", "\xF0\x9F\x98\x80", "7"};
    const int length = 1 + index % 97;
    const int kind = index % 3;
    std::string text;
    for (int i = 0; i < length; ++i) {
        const int piece = kind == 0   ? (i % 2 == 0 ? 0 : 4)  // ASCII
                          : kind == 1 ? (i % 3 == 0 ? 1 : 0)  // Latin-1
                                      : (i + index) % 5;      // Cyrillic and emoji mixed in
        text += pieces[piece];
    }
    text += '#';
    text += std::to_string(index);
    return text;
}

std::string repeated(const char* piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(SharedStrings, TextsSplitAcrossContinueRecordsReadBackWhole) {
    TemporaryFolder folder;
    Workbook book;
    constexpr int varied_count = 3000;
    for (int i = 0; i < varied_count; ++i) {
        book.worksheet(1).set_text(testing::cell_name("A", i + 1), varied_text(i));
        book.worksheet(1).set_text(testing::cell_name("B", i + 1), varied_text(i % 50));
    }
    const std::vector<std::string> long_texts = {
        std::string(32767, 'x'),
        repeated("\xD0\x96", 20000),
        repeated("\xF0\x9F\x98\x80", 16383),
        repeated("\xC2\xB5", 9000),
    };
    for (std::size_t i = 0; i < long_texts.size(); ++i) {
        book.worksheet(2).set_text(testing::cell_name("C", i + 1), long_texts[i]);
    }
    book.save_as(folder / "strings.xls");

    const XlsBook read = read_xls(folder / "strings.xls");
    EXPECT_TRUE(read.warnings.empty());
    for (int i = 0; i < varied_count; ++i) {
        const XlsCell* a = read.find(0, testing::cell_name("A", i + 1));
        const XlsCell* b = read.find(0, testing::cell_name("B", i + 1));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(a->value, varied_text(i)) << "row " << i + 1;
        ASSERT_EQ(b->value, varied_text(i % 50)) << "row " << i + 1;
    }
    for (std::size_t i = 0; i < long_texts.size(); ++i) {
        const XlsCell* cell = read.find(1, testing::cell_name("C", i + 1));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->value, long_texts[i]) << "long text " << i;
    }
}

// The shared string table holds 8224 bytes per record, the first record's 8 bytes of counts
// included; a string takes 3 bytes of header and 1 byte (Latin-1) or 2 bytes (UTF-16) per
// character unit. These texts, stored in this order, put a record boundary at each kind of place.
std::vector<std::string> texts_at_record_boundaries() {
    const char* const zhe = "\xD0\x96";            // one UTF-16 unit
    const char* const emoji = "\xF0\x9F\x98\x80";  // two UTF-16 units, a surrogate pair
    return {
        // 8 + 3 + 8213 fills the first record exactly: the next text starts a CONTINUE record.
        std::string(8213, 'a'),
        // 3 + 8220 leaves 1 byte, too little for the next text's header.
        repeated(zhe, 4110),
        std::string(10, 'b'),
        // Splits inside one-byte characters, then inside two-byte characters.
        std::string(9000, 'c'),
        repeated(zhe, 4000),
        // The split falls between the two halves of the surrogate pair, which must stay together.
        repeated(zhe, 3823) + emoji + repeated(zhe, 10),
        // Leaves 5 bytes: room for the next header but not for its surrogate pair.
        std::string(8191, 'd'),
        std::string(emoji) + zhe,
    };
}

TEST(SharedStrings, RecordBoundariesBetweenAndInsideTextsReadBackWhole) {
    TemporaryFolder folder;
    Workbook book;
    const std::vector<std::string> texts = texts_at_record_boundaries();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        book.worksheet(1).set_text(testing::cell_name("A", static_cast<int>(i) + 1), texts[i]);
    }
    book.save_as(folder / "boundaries.xls");

    const XlsBook read = read_xls(folder / "boundaries.xls");
    EXPECT_TRUE(read.warnings.empty());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const XlsCell* cell = read.find(0, testing::cell_name("A", static_cast<int>(i) + 1));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->value, texts[i]) << "text " << i;
    }
}

}  // namespace
}  // namespace tarvik::workbook
