#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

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

TEST_F(SaveAs, AsNewNeverReplacesAFileAndNumbersTheName) {
    const std::filesystem::path file = folder_ / "log.xls";
    for (const char* text : {"first", "second", "third"}) {
        Workbook book;
        book.worksheet(1).set_text("A1", text);
        book.save_as_new(file);
    }
    EXPECT_EQ(text_of_a1(file), "first");
    EXPECT_EQ(text_of_a1(folder_ / "log_1.xls"), "second");
    EXPECT_EQ(text_of_a1(folder_ / "log_2.xls"), "third");
    EXPECT_EQ(names_in(folder_.path()),
              (std::set<std::string>{"log.xls", "log_1.xls", "log_2.xls"}));
}

// Two programs saving logs that got the same per-second name: each keeps its own file whole.
TEST_F(SaveAs, AsNewFromManySavesAtOnceKeepsEveryOneWhole) {
    constexpr int saves = 8;
    std::vector<std::unique_ptr<Workbook>> books;
    for (int n = 0; n < saves; ++n) {
        books.push_back(std::make_unique<Workbook>());
        for (int row = 1; row <= 2000; ++row) {
            books.back()->worksheet(1).set_text("A" + std::to_string(row),
                                                "save " + std::to_string(n));
        }
    }
    std::vector<std::filesystem::path> saved(saves);
    std::vector<std::thread> threads;
    for (int n = 0; n < saves; ++n) {
        threads.emplace_back(
            [&, n] { saved[n] = books[n]->save_as_new(folder_ / "same.xls").path; });
    }
    for (std::thread& thread : threads) thread.join();

    EXPECT_EQ(std::set<std::filesystem::path>(saved.begin(), saved.end()).size(), saves);
    EXPECT_EQ(names_in(folder_.path()).size(), saves) << "no temporary file is left";
    for (int n = 0; n < saves; ++n) {
        const XlsBook read = read_xls(saved[n]);
        ASSERT_NE(read.find(0, "A2000"), nullptr);
        EXPECT_EQ(read.find(0, "A1")->value, "save " + std::to_string(n));
        EXPECT_EQ(read.find(0, "A2000")->value, "save " + std::to_string(n));
    }
}

TEST_F(SaveAs, AsNewTakesTheNextNameWhenTheFileAppearsWhileSaving) {
    const std::filesystem::path file = folder_ / "log.xls";
    AtomicFile saving(file);
    saving.stream() << "mine";
    std::ofstream(file) << "theirs";

    const auto taken = saving.commit_without_replacing(
        [&](int attempt) { return attempt == 0 ? file : folder_ / "log_1.xls"; });

    EXPECT_EQ(taken.path, folder_ / "log_1.xls");
    std::ifstream theirs(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(theirs), {}), "theirs");
}

}  // namespace
}  // namespace tarvik::workbook
