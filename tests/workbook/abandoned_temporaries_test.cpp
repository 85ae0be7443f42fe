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
#include <tuple>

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
// names end with. So does the file a save cut short while its file took its name leaves, which
// may be another program's.
TEST(AbandonedTemporaries, TheNextSaveIntoTheFolderRemovesThemAndNoOtherFile) {
    TemporaryFolder folder;
    const std::set<std::string> others{"log.xls.Ab12Cd.tarvik-saving",
                                       ".log.xls.Ab12Cd",
                                       ".log.xls.swp",
                                       ".log.xls.tarvik-saving",
                                       "..Ab12Cd.tarvik-saving",
                                       ".notesAb12Cd.tarvik-saving",
                                       ".log.xls.Ab-2Cd.tarvik-saving",
                                       ".log.xls.Ab12C.tarvik-saving",
                                       ".tarvik-saving",
                                       ".log.xls.Ab12Cd.tarvik-naming"};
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

// A save under way in another copy of the program is never touched, while the one a save cut
// short left beside it goes.
TEST(AbandonedTemporaries, ASaveUnderWayIsNeverTouched) {
    TemporaryFolder folder;
    AtomicFile live(folder / "log.xls");
    live.stream() << "a save under way";
    const std::set<std::string> live_only = hidden_names_in(folder.path());
    save_killed_midway(folder / "log.xls");
    ASSERT_EQ(hidden_names_in(folder.path()).size(), 2u);

    Workbook book;
    book.save_as_new(folder / "meanwhile.xls");
    EXPECT_EQ(hidden_names_in(folder.path()), live_only);

    live.commit();
    EXPECT_EQ(text_of(folder / "log.xls"), "a save under way");
    EXPECT_EQ(names_in(folder.path()), (std::set<std::string>{"log.xls", "meanwhile.xls"}));
}

// A third program that may hold the folder's lock for itself as a save starts, and let go of it
// just before the save names its file: the save then runs its naming without that lock.
enum class ThirdProgram { none, lets_go_of_the_folder_mid_save };

class ThirdProgramsLock {
  public:
    ThirdProgramsLock(const std::filesystem::path& folder, ThirdProgram third)
        : third_(third), descriptor_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~ThirdProgramsLock() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    ThirdProgramsLock(const ThirdProgramsLock&) = delete;
    ThirdProgramsLock& operator=(const ThirdProgramsLock&) = delete;

    // Before the save starts; false when the lock could not be had.
    bool hold() {
        return third_ == ThirdProgram::none ||
               (descriptor_ >= 0 && ::flock(descriptor_, LOCK_EX) == 0);
    }
    // Just before the save names its file.
    void let_go() {
        if (third_ != ThirdProgram::none) ::flock(descriptor_, LOCK_UN);
    }

  private:
    ThirdProgram third_;
    int descriptor_;
};

void PrintTo(ThirdProgram third, std::ostream* out) {
    *out << (third == ThirdProgram::none ? "no third program"
                                         : "a third program letting go of the folder mid-save");
}

std::string third_program_name(ThirdProgram third) {
    return third == ThirdProgram::none ? "" : "AThirdProgramLetsGoOfTheFolderMidSave";
}

// Another program's file put under the log's name while the log's own file was replaced waits,
// for a moment, away from its name for its name back. Another copy of the program removing
// abandoned temporaries from the folder meanwhile must neither take it for one nor remove the
// save's own file, whatever lock a third program held on the folder.
enum class Naming { by_exchange, moving_aside };

void PrintTo(Naming naming, std::ostream* out) {
    *out << (naming == Naming::by_exchange ? "by exchange" : "moving aside");
}

class HandBack : public ::testing::TestWithParam<std::tuple<Naming, ThirdProgram>> {};

TEST_P(HandBack, WhileAnotherCopyRemovesAbandonedTemporariesKeepsBothFiles) {
    const auto [naming, third] = GetParam();
    TemporaryFolder folder;
    const std::filesystem::path file = folder / "log.xls";
    std::ofstream(file) << "theirs";
    ThirdProgramsLock third_program(folder.path(), third);
    ASSERT_TRUE(third_program.hold());
    AtomicFile saving(file);
    saving.stream() << "mine";
    saving.without_exchange = naming == Naming::moving_aside;
    saving.before_naming = [&] { third_program.let_go(); };
    saving.before_handing_back = [&] { remove_abandoned_temporaries(folder.path()); };

    const SavedFile saved = saving.commit_replacing(
        FileIdentity{}, [&](int attempt) { return attempt == 0 ? file : folder / "log_1.xls"; });

    EXPECT_EQ(saved.path, folder / "log_1.xls");
    EXPECT_EQ(text_of(saved.path), "mine");
    EXPECT_EQ(text_of(file), "theirs");
    EXPECT_EQ(names_in(folder.path()), (std::set<std::string>{"log.xls", "log_1.xls"}));
}

INSTANTIATE_TEST_SUITE_P(
    Namings, HandBack,
    ::testing::Combine(::testing::Values(Naming::by_exchange, Naming::moving_aside),
                       ::testing::Values(ThirdProgram::none,
                                         ThirdProgram::lets_go_of_the_folder_mid_save)),
    [](const auto& test) {
        return (std::get<0>(test.param) == Naming::by_exchange ? "ByExchange" : "MovingAside") +
               third_program_name(std::get<1>(test.param));
    });

// Another program's file already has the name the save's file would take before the exchange:
// it stays as it is, and the log's file replaces its old one by moving that aside.
TEST(NameOutOfReach, TakenByAnotherProgramsFileIsLeftAlone) {
    TemporaryFolder folder;
    const std::filesystem::path file = folder / "log.xls";
    const auto numbered = [&](int attempt) { return attempt == 0 ? file : folder / "log_1.xls"; };
    AtomicFile first(file);
    first.stream() << "first save";
    const SavedFile own = first.commit_without_replacing(numbered);
    AtomicFile second(file);
    second.stream() << "second save";
    std::filesystem::path taken;
    second.before_naming = [&] {
        for (const std::string& name : hidden_names_in(folder.path())) taken = folder / name;
        taken.replace_extension(".tarvik-naming");
        std::ofstream(taken) << "another program's";
    };

    EXPECT_EQ(second.commit_replacing(own.identity, numbered).path, file);
    EXPECT_EQ(text_of(file), "second save");
    EXPECT_EQ(text_of(taken), "another program's");
    EXPECT_EQ(names_in(folder.path()),
              (std::set<std::string>{"log.xls", taken.filename().string()}));
}

// The same, at whatever moment the other copy's removal runs: saves with the hand-back, one after
// another, against a thread of that copy's removals run back to back. When the exchange brought
// the other program's file out under the temporary name, kept there only by a lock on the folder,
// two runs of 300 saves with a third program letting go of the folder mid-save (each save then
// waited a second for that lock) lost that file 31 and 16 times, and failed 42 and 25 times.
class HandBackRace : public ::testing::TestWithParam<ThirdProgram> {};

TEST_P(HandBackRace, AnotherCopysRemovalsNeverTakeEitherFile) {
    constexpr int saves = 2000;
    TemporaryFolder folder;
    const std::filesystem::path file = folder / "log.xls";
    const auto numbered = [&](int attempt) {
        return attempt == 0 ? file : folder / ("log_" + std::to_string(attempt) + ".xls");
    };
    ThirdProgramsLock third_program(folder.path(), GetParam());
    std::atomic<bool> saving{true};
    std::thread other_copy([&] {
        while (saving) remove_abandoned_temporaries(folder.path());
    });

    int lost = 0;
    int failed = 0;
    for (int save = 0; save < saves; ++save) {
        std::ofstream(file) << "theirs";
        try {
            if (!third_program.hold()) throw SaveError("the third program got no lock");
            AtomicFile replacing(file);
            replacing.stream() << "mine";
            replacing.before_naming = [&] { third_program.let_go(); };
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

INSTANTIATE_TEST_SUITE_P(ThirdPrograms, HandBackRace,
                         ::testing::Values(ThirdProgram::none,
                                           ThirdProgram::lets_go_of_the_folder_mid_save),
                         [](const auto& test) {
                             return test.param == ThirdProgram::none
                                        ? std::string("NoThirdProgram")
                                        : third_program_name(test.param);
                         });

// A program that keeps the folder locked for itself holds no save up, nor the removal of what a
// save cut short left.
TEST(FolderLockedByAnotherProgram, TheSaveStillTakesPlaceAndRemovesAbandonedTemporaries) {
    TemporaryFolder folder;
    save_killed_midway(folder / "log.xls");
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
