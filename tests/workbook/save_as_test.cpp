#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/workbook/workbook.h"
#include "support/xls_read_back.h"
#include "workbook/temporary_folder.h"

namespace tarvik::workbook {
namespace {

using tarvik::testing::read_xls;
using tarvik::testing::XlsBook;
using tarvik::testing::XlsCell;
using tarvik::testing::XlsSheet;

static_assert(std::is_base_of_v<std::runtime_error, SaveError>);

std::set<std::string> names_in(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

std::string text_of_a1(const std::filesystem::path& file) {
    const XlsBook read = read_xls(file);
    const XlsCell* cell = read.find(0, "A1");
    return cell == nullptr ? "" : cell->value;
}

class SaveAs : public ::testing::Test {
  protected:
    testing::TemporaryFolder folder_;
    Workbook book_;
};

TEST_F(SaveAs, IntoAMissingFolderThrowsAndCreatesNothing) {
    book_.worksheet(1).set_text("A1", "x");
    try {
        book_.save_as(folder_ / "missing" / "log.xls");
        FAIL() << "saving into a missing folder must throw";
    } catch (const SaveError& error) {
        EXPECT_NE(std::string(error.what()).find("missing"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(names_in(folder_.path()).empty());
}

TEST_F(SaveAs, FailingRenameLeavesNoTemporaryFile) {
    std::filesystem::create_directory(folder_ / "log.xls");
    EXPECT_THROW(book_.save_as(folder_ / "log.xls"), SaveError);
    EXPECT_EQ(names_in(folder_.path()), std::set<std::string>{"log.xls"});
}

TEST_F(SaveAs, ReplacesAnExistingFileWithoutRewritingIt) {
    const std::filesystem::path file = folder_ / "log.xls";
    book_.worksheet(1).set_text("A1", "first save");
    book_.save_as(file);
    // A second name for the first file's data: a save that rewrote the file in place would
    // change what it shows; one that writes a new file and renames it over the old does not.
    std::filesystem::create_hard_link(file, folder_ / "before.xls");

    Workbook other;
    other.worksheet(1).set_text("A1", "second save");
    other.save_as(file);

    EXPECT_EQ(text_of_a1(file), "second save");
    EXPECT_EQ(text_of_a1(folder_ / "before.xls"), "first save");
    EXPECT_EQ(names_in(folder_.path()), (std::set<std::string>{"before.xls", "log.xls"}));
}

TEST_F(SaveAs, WritesAfterASaveStillWinInTheNextSave) {
    Worksheet& sheet = book_.worksheet(1);
    sheet.set_text("A1", "before");
    sheet.set_text("A2", "kept");
    book_.save_as(folder_ / "one.xls");
    sheet.set_text("A1", "after");
    sheet.set_bold("A1");
    book_.save_as(folder_ / "two.xls");

    const XlsBook read = read_xls(folder_ / "two.xls");
    ASSERT_NE(read.find(0, "A1"), nullptr);
    EXPECT_EQ(read.find(0, "A1")->value, "after");
    EXPECT_TRUE(read.find(0, "A1")->bold);
    ASSERT_NE(read.find(0, "A2"), nullptr);
    EXPECT_EQ(read.find(0, "A2")->value, "kept");
}

TEST_F(SaveAs, EmptyWorkbookOpensWithThreeEmptySheets) {
    book_.save_as(folder_ / "empty.xls");
    const XlsBook read = read_xls(folder_ / "empty.xls");
    EXPECT_TRUE(read.warnings.empty());
    ASSERT_EQ(read.sheets.size(), 3u);
    for (const XlsSheet& sheet : read.sheets) {
        EXPECT_EQ(sheet.rows, 0);
        EXPECT_TRUE(sheet.cells.empty());
    }
}

}  // namespace
}  // namespace tarvik::workbook
