/*
 * Exercises Workbook::save_as and save_as_new and the AtomicFile commits beneath them, then checks
 * which files a folder holds afterwards. A save writes a new file and renames it over the target,
 * so an old file's data is never rewritten. save_as_new never replaces an existing file and moves
 * on to numbered names such as log_1.xls. save_over and commit_replacing replace only the file
 * whose identity an earlier save recorded. AtomicFile hooks let a test act at a chosen moment of a
 * commit, and most tests compare the folder's names to show no temporary file is left.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/workbook/workbook.h"
#include "support/temporary_folder.h"
#include "support/xls_read_back.h"

namespace tarvik::workbook {
namespace {

using ::tarvik::testing::TemporaryFolder;

using tarvik::testing::read_xls;
using tarvik::testing::XlsBook;
using tarvik::testing::XlsCell;
using tarvik::testing::XlsSheet;

// Callers may catch a SaveError as std::runtime_error; this fails the build if that base is
// dropped.
static_assert(std::is_base_of_v<std::runtime_error, SaveError>);

// Lists only the names directly in folder, without recursing, so a leftover temporary file shows
// up as an extra name.
std::set<std::string> names_in(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Reads the whole file as raw text, for files written with plain streams rather than as workbooks.
std::string text_of(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Returns the text of A1 on the first sheet, or an empty string when the read shows no such cell.
std::string text_of_a1(const std::filesystem::path& file) {
    const XlsBook read = read_xls(file);
    const XlsCell* cell = read.find(0, "A1");
    return cell == nullptr ? "" : cell->value;
}

// Each test gets a fresh temporary folder and a new default workbook.
class SaveAs : public ::testing::Test {
  protected:
    TemporaryFolder folder_;
    Workbook book_;
};

// What keeps a folder from taking the file is said as it is.
TEST_F(SaveAs, IntoAFolderThatIsNotThereThrowsSayingWhyAndCreatesNothing) {
    // notes.txt is the plain file that the last two targets try to use as a folder.
    std::ofstream(folder_ / "notes.txt") << "a file";
    const std::filesystem::path missing = folder_ / "missing";
    const std::filesystem::path file = folder_ / "notes.txt";
    // When folders are missing, the reason names the target's parent folder even if a higher level
    // is missing too. When a file stands in the path, the reason names that file, however deep the
    // target lies below it.
    for (const auto& [target, reason] :
         {std::pair{missing / "log.xls", "the folder " + missing.string() + " does not exist"},
          std::pair{missing / "deeper" / "log.xls",
                    "the folder " + (missing / "deeper").string() + " does not exist"},
          std::pair{file / "log.xls", file.string() + " is a file, not a folder"},
          std::pair{file / "deeper" / "log.xls", file.string() + " is a file, not a folder"}}) {
        book_.worksheet(1).set_text("A1", "x");
        try {
            book_.save_as(target);
            ADD_FAILURE() << "saving as " << target << " must throw";
        } catch (const SaveError& error) {
            EXPECT_EQ(error.what(), "cannot save " + target.string() + ": " + reason);
        }
    }
    // After all four failures only notes.txt remains: no folder was created and no temporary file
    // was left behind.
    EXPECT_EQ(names_in(folder_.path()), std::set<std::string>{"notes.txt"});
}

TEST_F(SaveAs, FailingRenameLeavesNoTemporaryFile) {
    // A folder under the target name lets the new file be written but makes the final rename fail.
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

    // The hard link still shows the first save, so the old data was left as it was and only the
    // name log.xls moved to the new data.
    EXPECT_EQ(text_of_a1(file), "second save");
    EXPECT_EQ(text_of_a1(folder_ / "before.xls"), "first save");
    EXPECT_EQ(names_in(folder_.path()), (std::set<std::string>{"before.xls", "log.xls"}));
}

TEST_F(SaveAs, WritesAfterASaveStillWinInTheNextSave) {
    Worksheet& sheet = book_.worksheet(1);
    sheet.set_text("A1", "before");
    sheet.set_text("A2", "kept");
    book_.save_as(folder_ / "one.xls");
    // Both the text change and the bold set after the first save must reach the second file, while
    // A2, untouched, is still written.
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

// An untouched new workbook saves as three sheets with no rows and no cells, and the reader raises
// no warnings.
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
    // Each separate book saves to the same name. The first takes log.xls and later ones get _1 and
    // _2 before the extension, so no earlier file is overwritten.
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
        // Every row of book n holds "save n", so a file mixed from two saves or cut short fails
        // the checks on A1 or A2000.
        for (int row = 1; row <= 2000; ++row) {
            books.back()->worksheet(1).set_text("A" + std::to_string(row),
                                                "save " + std::to_string(n));
        }
    }
    std::vector<std::filesystem::path> saved(saves);
    std::vector<std::thread> threads;
    for (int n = 0; n < saves; ++n) {
        // All threads race for the same name, and each records the path its save actually took.
        threads.emplace_back(
            [&, n] { saved[n] = books[n]->save_as_new(folder_ / "same.xls").path; });
    }
    for (std::thread& thread : threads) thread.join();

    // Eight distinct paths and exactly eight folder names mean no two saves shared a file and no
    // temporary file remained.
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
    // The content goes into the AtomicFile first; then a plain stream creates a file under the
    // target name before the commit.
    AtomicFile saving(file);
    saving.stream() << "mine";
    std::ofstream(file) << "theirs";

    // The name function maps attempt 0 to the target and any later attempt to log_1.xls, so a
    // taken target must lead the commit to the second name.
    const auto taken = saving.commit_without_replacing(
        [&](int attempt) { return attempt == 0 ? file : folder_ / "log_1.xls"; });

    EXPECT_EQ(taken.path, folder_ / "log_1.xls");
    // The file that appeared meanwhile keeps its own content.
    EXPECT_EQ(text_of(file), "theirs");
}

// A log file must be readable by whoever any other file of its user's is readable by.
TEST_F(SaveAs, FilesGetThePermissionsTheUmaskGivesNewFiles) {
    using std::filesystem::perms;
    // Each expected mode is 0666 with the umask's bits cleared: 022 gives 0644 and 007 gives 0660.
    // Both save_as and save_as_new must produce it.
    for (const auto& [umask, expected] :
         {std::pair{mode_t{022}, perms::owner_read | perms::owner_write | perms::group_read |
                                     perms::others_read},
          std::pair{mode_t{007}, perms::owner_read | perms::owner_write | perms::group_read |
                                     perms::group_write}}) {
        // The umask is printed in decimal, 18 for 022 and 7 for 007, so each case writes its own
        // pair of files.
        const std::string suffix = std::to_string(umask) + ".xls";
        // ::umask sets the mask for the whole process and returns the old one, which is put back
        // right after the two saves.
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

// What happens to log.xls between the two saves, and the name the second save must end up under.
struct SaveOverCase {
    const char* name;
    Meanwhile meanwhile;
    const char* saved_as;
};

// Lets gtest print a parameter by its case name, which also names the test instance.
void PrintTo(const SaveOverCase& c, std::ostream* out) {
    *out << c.name;
}

class SaveOver : public SaveAs, public ::testing::WithParamInterface<SaveOverCase> {};

TEST_P(SaveOver, ReplacesOnlyTheFileAnEarlierSaveWrote) {
    const std::filesystem::path file = folder_ / "log.xls";
    book_.worksheet(1).set_text("A1", "first save");
    // The returned SavedFile records the path and identity of what this save wrote, and save_over
    // is later given it.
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
    // save_over is called on the book's snapshot with the first save's record. It must replace
    // log.xls when that file is still the one first wrote, recreate the file when the name is
    // free, and take log_1.xls when a foreign file holds the name.
    const SavedFile second = book_.snapshot().save_over(first);

    EXPECT_EQ(second.path, folder_ / GetParam().saved_as);
    EXPECT_EQ(text_of_a1(second.path), "second save");
    if (GetParam().meanwhile == Meanwhile::replaced_by_another_file) {
        EXPECT_EQ(text_of(file), "theirs");
    }
    // A foreign file means two names in the folder; otherwise the second save left only log.xls.
    EXPECT_EQ(names_in(folder_.path()).size(),
              GetParam().meanwhile == Meanwhile::replaced_by_another_file ? 2u : 1u);
}

// The last argument names each instance after its case, e.g. SaveOver/Cases.ReplacedByAnotherFile.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveOver,
    ::testing::Values(SaveOverCase{"StillThere", Meanwhile::nothing, "log.xls"},
                      SaveOverCase{"Removed", Meanwhile::removed, "log.xls"},
                      SaveOverCase{"ReplacedByAnotherFile", Meanwhile::replaced_by_another_file,
                                   "log_1.xls"}),
    [](const auto& test) { return std::string(test.param.name); });

// Another program puts its file under the log's name at any moment of a save over the log's own
// file; the save test of what the name leads to and the replacing are one step, so that file is
// never replaced. Each case runs with the exchange of two names and as on a file system without it.
enum class Naming { by_exchange, moving_aside };
enum class Moment { before_the_save, right_before_naming };

// One race: what happens to log.xls, when it happens during the second save, and the name the save
// must end up under.
struct RaceCase {
    const char* name;
    Meanwhile meanwhile;
    Moment moment;
    const char* saved_as;
};

void PrintTo(const RaceCase& c, std::ostream* out) {
    *out << c.name;
}

// Parameterized on a race case paired with a naming mode, so every race runs both with and without
// name exchange.
class ReplacingOwnFile : public SaveAs,
                         public ::testing::WithParamInterface<std::tuple<RaceCase, Naming>> {};

TEST_P(ReplacingOwnFile, ReplacesOnlyTheFileAnEarlierSaveWroteWhateverTheMoment) {
    const auto& [race, naming] = GetParam();
    const std::filesystem::path file = folder_ / "log.xls";
    // Attempt 0 is the target itself and attempt n gives log_n.xls, e.g. 1 gives log_1.xls.
    const auto numbered = [&](int attempt) {
        return attempt == 0 ? file : folder_ / ("log_" + std::to_string(attempt) + ".xls");
    };
    AtomicFile first(file);
    first.stream() << "first save";
    // own.identity is what the second commit compares the file under log.xls against before
    // replacing it.
    const SavedFile own = first.commit_without_replacing(numbered);
    // Removes the first save's file and, in the replaced case, writes a foreign file under the
    // same path. That file has the same name as the first save's file but not its identity.
    const auto act = [&] {
        std::filesystem::remove(file);
        if (race.meanwhile == Meanwhile::replaced_by_another_file) std::ofstream(file) << "theirs";
    };

    AtomicFile second(file);
    second.stream() << "second save";
    // without_exchange makes the commit use the moving-aside path instead of exchanging the two
    // names.
    second.without_exchange = naming == Naming::moving_aside;
    if (race.meanwhile != Meanwhile::nothing) {
        if (race.moment == Moment::before_the_save) act();
        // before_naming runs inside commit_replacing just before the new file takes its name, so
        // the change comes after anything the commit saw earlier.
        if (race.moment == Moment::right_before_naming) second.before_naming = act;
    }
    // Commits the second save, replacing the file under log.xls only if it still has the first
    // save's identity, and otherwise falling back to numbered names.
    const SavedFile saved = second.commit_replacing(own.identity, numbered);

    EXPECT_EQ(saved.path, folder_ / race.saved_as);
    EXPECT_EQ(text_of(saved.path), "second save");
    if (race.meanwhile == Meanwhile::replaced_by_another_file) {
        EXPECT_EQ(text_of(file), "theirs");
        EXPECT_EQ(names_in(folder_.path()), (std::set<std::string>{"log.xls", "log_1.xls"}));
    } else {
        EXPECT_EQ(names_in(folder_.path()), std::set<std::string>{"log.xls"});
    }
}

// Five race cases times two naming modes give ten instances, named e.g.
// RemovedRightBeforeNamingByExchange.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplacingOwnFile,
    ::testing::Combine(
        ::testing::Values(
            RaceCase{"StillThere", Meanwhile::nothing, Moment::before_the_save, "log.xls"},
            RaceCase{"RemovedBefore", Meanwhile::removed, Moment::before_the_save, "log.xls"},
            RaceCase{"RemovedRightBeforeNaming", Meanwhile::removed, Moment::right_before_naming,
                     "log.xls"},
            RaceCase{"ReplacedBefore", Meanwhile::replaced_by_another_file, Moment::before_the_save,
                     "log_1.xls"},
            RaceCase{"ReplacedRightBeforeNaming", Meanwhile::replaced_by_another_file,
                     Moment::right_before_naming, "log_1.xls"}),
        ::testing::Values(Naming::by_exchange, Naming::moving_aside)),
    [](const auto& test) {
        return std::string(std::get<0>(test.param).name) +
               (std::get<1>(test.param) == Naming::by_exchange ? "ByExchange" : "MovingAside");
    });

// Another program's file taken from the log's name on the way cannot have it back: it takes the
// first free name beside it, never staying under a hidden one, where it would be lost to the
// user.
struct HandBackFailure {
    const char* name;
    Naming naming;
    // Done while that file is away from its name, so that giving it back fails.
    void (*meanwhile)(const TemporaryFolder& folder);
    // The system's error text for the failed hand-back, as it appears in the SaveError message.
    const char* why;
    // The name the other program's file holds once the save has failed.
    const char* other_file_now;
    // Every name left in the folder after abandoned temporaries are removed.
    std::set<std::string> names_after;
};

void PrintTo(const HandBackFailure& c, std::ostream* out) {
    *out << c.name;
}

class HandBackFailing : public SaveAs, public ::testing::WithParamInterface<HandBackFailure> {};

TEST_P(HandBackFailing, LeavesTheOtherFileUnderAVisibleNameAndSaysWhere) {
    const HandBackFailure& failure = GetParam();
    const std::filesystem::path file = folder_ / "log.xls";
    const std::filesystem::path now = folder_ / failure.other_file_now;
    std::ofstream(file) << "theirs";
    const auto numbered = [&](int attempt) {
        return attempt == 0 ? file : folder_ / ("log_" + std::to_string(attempt) + ".xls");
    };
    // log.xls holds a file written by a plain stream, not one with identity long_gone. The commit
    // must therefore take it from the name rather than replace it, and then try to give it back.
    const FileIdentity long_gone{};
    try {
        AtomicFile saving(file);
        saving.stream() << "second save";
        saving.without_exchange = failure.naming == Naming::moving_aside;
        // Runs after the other file was taken from log.xls and before the commit gives it back;
        // the case's meanwhile function makes that return fail.
        saving.before_handing_back = [&] { failure.meanwhile(folder_); };
        saving.commit_replacing(long_gone, numbered);
        ADD_FAILURE() << "the save must fail";
    } catch (const SaveError& error) {
        // The message states the target, the system's reason for the failed return and the name
        // the other file finally has.
        EXPECT_EQ(error.what(), "cannot save " + file.string() + ": another program's file took " +
                                    file.string() + " meanwhile and could not be given it back (" +
                                    failure.why + "); that file is now " + now.string());
    }
    // Clears what the failed save left under hidden names, so names_after checks only the files a
    // user would see.
    remove_abandoned_temporaries(folder_.path());

    // The other program's content survives under exactly the name the error reported.
    EXPECT_EQ(text_of(now), "theirs");
    EXPECT_EQ(names_in(folder_.path()), failure.names_after);
}

// Whoever holds the log's new file under the name renames it: there is nothing to exchange with.
void rename_the_logs_file(const TemporaryFolder& folder) {
    std::filesystem::rename(folder / "log.xls", folder / "moved.xls");
}

// Holds log.xls while the other file is away, so returning it without replacing fails and it goes
// to the first free numbered name.
void put_a_third_programs_file_under_the_name(const TemporaryFolder& folder) {
    std::ofstream(folder / "log.xls") << "a third program's";
}

const HandBackFailure hand_back_failures[] = {
    {"TheLogsFileRenamedByExchange",
     Naming::by_exchange,
     rename_the_logs_file,
     "No such file or directory",
     "log.xls",
     {"log.xls", "moved.xls"}},
    {"AThirdFileUnderTheNameMovingAside",
     Naming::moving_aside,
     put_a_third_programs_file_under_the_name,
     "File exists",
     "log_1.xls",
     {"log.xls", "log_1.xls"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, HandBackFailing, ::testing::ValuesIn(hand_back_failures),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tarvik::workbook
