#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "platform/workbook/workbook.h"
#include "support/temporary_folder.h"

namespace tarvik::workbook {
namespace {

using ::tarvik::testing::TemporaryFolder;

std::set<std::string> names_in(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

std::set<std::string> hidden_names_in(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const std::string& name : names_in(folder)) {
        if (name.starts_with('.')) names.insert(name);
    }
    return names;
}

std::string text_of(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A save of `target` that is killed once its data is written, as kill -9 or a power cut ends it.
void save_killed_midway(const std::filesystem::path& target) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicFile saving(target);
        saving.stream() << "a save cut short" << std::flush;
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
}

// Only names a save makes are removed: other programs' files, hidden or not, stay whatever their
// names end with.
TEST(AbandonedTemporaries, TheNextSaveIntoTheFolderRemovesThemAndNoOtherFile) {
    TemporaryFolder folder;
    const std::set<std::string> others{
        "log.xls.Ab12Cd.tarvik-saving", ".log.xls.Ab12Cd",        ".log.xls.swp",
        ".log.xls.tarvik-saving",       "..Ab12Cd.tarvik-saving", ".log.xls.Ab-2Cd.tarvik-saving",
        ".log.xls.Ab12C.tarvik-saving", ".tarvik-saving"};
    save_killed_midway(folder / "log.xls");
    ASSERT_EQ(names_in(folder.path()).size(), 1u) << "a save cut short leaves its file";
    for (const std::string& name : others) std::ofstream(folder / name) << "another program's";

    Workbook book;
    book.save_as_new(folder / "next.xls");

    std::set<std::string> expected = others;
    expected.insert("next.xls");
    EXPECT_EQ(names_in(folder.path()), expected);
    for (const std::string& name : others) EXPECT_EQ(text_of(folder / name), "another program's");
}

// A save under way in another copy of the program keeps the removal off until it has finished.
TEST(AbandonedTemporaries, ASaveUnderWayIsNeverTouchedAndALaterSaveRemovesThem) {
    TemporaryFolder folder;
    AtomicFile live(folder / "log.xls");
    live.stream() << "a save under way";
    save_killed_midway(folder / "log.xls");
    const std::set<std::string> both = hidden_names_in(folder.path());
    ASSERT_EQ(both.size(), 2u);

    Workbook book;
    book.save_as_new(folder / "meanwhile.xls");
    EXPECT_EQ(hidden_names_in(folder.path()), both);

    live.commit();
    EXPECT_EQ(text_of(folder / "log.xls"), "a save under way");
    book.save_as_new(folder / "after.xls");
    EXPECT_EQ(names_in(folder.path()),
              (std::set<std::string>{"after.xls", "log.xls", "meanwhile.xls"}));
}

// Another program's file put under the log's name while the log's own file was replaced waits,
// for a moment, under the save's temporary name for its name back. Another copy of the program
// removing abandoned temporaries from the folder meanwhile must neither take it for one nor
// remove the save's own temporary file.
enum class Naming { by_exchange, moving_aside };

void PrintTo(Naming naming, std::ostream* out) {
    *out << (naming == Naming::by_exchange ? "by exchange" : "moving aside");
}

class HandBack : public ::testing::TestWithParam<Naming> {};

TEST_P(HandBack, WhileAnotherCopyRemovesAbandonedTemporariesKeepsBothFiles) {
    TemporaryFolder folder;
    const std::filesystem::path file = folder / "log.xls";
    std::ofstream(file) << "theirs";
    AtomicFile saving(file);
    saving.stream() << "mine";
    saving.without_exchange = GetParam() == Naming::moving_aside;
    saving.before_handing_back = [&] { remove_abandoned_temporaries(folder.path()); };

    const SavedFile saved = saving.commit_replacing(
        FileIdentity{}, [&](int attempt) { return attempt == 0 ? file : folder / "log_1.xls"; });

    EXPECT_EQ(saved.path, folder / "log_1.xls");
    EXPECT_EQ(text_of(saved.path), "mine");
    EXPECT_EQ(text_of(file), "theirs");
    EXPECT_EQ(names_in(folder.path()), (std::set<std::string>{"log.xls", "log_1.xls"}));
}

INSTANTIATE_TEST_SUITE_P(Namings, HandBack,
                         ::testing::Values(Naming::by_exchange, Naming::moving_aside),
                         [](const auto& test) {
                             return test.param == Naming::by_exchange ? "ByExchange"
                                                                      : "MovingAside";
                         });

// The same, at whatever moment the other copy's removal runs: saves with the hand-back, one after
// another, against a thread of that copy's removals run back to back. Without the folder's lock,
// every thousand of them lost the other program's file a few times, and failed about ten times.
TEST(HandBackRace, AnotherCopysRemovalsNeverTakeEitherFile) {
    constexpr int saves = 2000;
    TemporaryFolder folder;
    const std::filesystem::path file = folder / "log.xls";
    const auto numbered = [&](int attempt) {
        return attempt == 0 ? file : folder / ("log_" + std::to_string(attempt) + ".xls");
    };
    std::atomic<bool> saving{true};
    std::thread other_copy([&] {
        while (saving) remove_abandoned_temporaries(folder.path());
    });

    int lost = 0;
    int failed = 0;
    for (int save = 0; save < saves; ++save) {
        std::ofstream(file) << "theirs";
        AtomicFile replacing(file);
        replacing.stream() << "mine";
        try {
            std::filesystem::remove(replacing.commit_replacing(FileIdentity{}, numbered).path);
        } catch (const SaveError&) {
            ++failed;
        }
        if (text_of(file) != "theirs") ++lost;
    }
    saving = false;
    other_copy.join();

    EXPECT_EQ(lost, 0) << "of " << saves << " saves lost the other program's file";
    EXPECT_EQ(failed, 0) << "of " << saves << " saves failed";
    EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"log.xls"});
}

// A program that keeps the folder locked for itself holds a save up for a moment at most.
TEST(FolderLockedByAnotherProgram, TheSaveStillTakesPlace) {
    TemporaryFolder folder;
    const int locked = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(locked, 0);
    ASSERT_EQ(::flock(locked, LOCK_EX), 0);

    Workbook book;
    book.worksheet(1).set_text("A1", "saved");
    // A save that waited for good would hold the test up for good: the alarm ends it instead.
    ::alarm(10);
    book.save_as_new(folder / "log.xls");
    ::alarm(0);
    ::close(locked);

    EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"log.xls"});
}

}  // namespace
}  // namespace tarvik::workbook
