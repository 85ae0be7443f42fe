#include <gtest/gtest.h>
#include <sys/stat.h>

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

// A log file must be readable by whoever any other file of its user's is readable by.
TEST_F(SaveAs, FilesGetThePermissionsTheUmaskGivesNewFiles) {
    using std::filesystem::perms;
    for (const auto& [umask, expected] :
         {std::pair{mode_t{022}, perms::owner_read | perms::owner_write | perms::group_read |
                                     perms::others_read},
          std::pair{mode_t{007}, perms::owner_read | perms::owner_write | perms::group_read |
                                     perms::group_write}}) {
        const std::string suffix = std::to_string(umask) + ".xls";
        const mode_t before = ::umask(umask);
        book_.save_as(folder_ / ("replacing" + suffix));
        book_.save_as_new(folder_ / ("new" + suffix));
        ::umask(before);
        for (const char* name : {"replacing", "new"}) {
            EXPECT_EQ(std::filesystem::status(folder_ / (name + suffix)).permissions(), expected)
                << name << " with umask 0" << std::oct << umask;
        }
    }
}

// The open log saves over the file its first save made, and over no other.
enum class Meanwhile { nothing, removed, replaced_by_another_file };

struct SaveOverCase {
    const char* name;
    Meanwhile meanwhile;
    const char* saved_as;
};

void PrintTo(const SaveOverCase& c, std::ostream* out) {
    *out << c.name;
}

class SaveOver : public SaveAs, public ::testing::WithParamInterface<SaveOverCase> {};

TEST_P(SaveOver, ReplacesOnlyTheFileAnEarlierSaveWrote) {
    const std::filesystem::path file = folder_ / "log.xls";
    book_.worksheet(1).set_text("A1", "first save");
    const SavedFile first = book_.save_as_new(file);
    switch (GetParam().meanwhile) {
        case Meanwhile::nothing:
            break;
        case Meanwhile::removed:
            std::filesystem::remove(file);
            break;
        case Meanwhile::replaced_by_another_file:
            std::filesystem::remove(file);
            std::ofstream(file) << "theirs";
            break;
    }

    book_.worksheet(1).set_text("A1", "second save");
    const SavedFile second = book_.snapshot().save_over(first);

    EXPECT_EQ(second.path, folder_ / GetParam().saved_as);
    EXPECT_EQ(text_of_a1(second.path), "second save");
    if (GetParam().meanwhile == Meanwhile::replaced_by_another_file) {
        std::ifstream theirs(file);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(theirs), {}), "theirs");
    }
    EXPECT_EQ(names_in(folder_.path()).size(),
              GetParam().meanwhile == Meanwhile::replaced_by_another_file ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveOver,
    ::testing::Values(SaveOverCase{"StillThere", Meanwhile::nothing, "log.xls"},
                      SaveOverCase{"Removed", Meanwhile::removed, "log.xls"},
                      SaveOverCase{"ReplacedByAnotherFile", Meanwhile::replaced_by_another_file,
                                   "log_1.xls"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tarvik::workbook
