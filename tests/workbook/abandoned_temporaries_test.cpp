#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/workbook/workbook.h"
#include "support/temporary_folder.h"

namespace tarvik::workbook {
namespace {

using ::tarvik::testing::TemporaryFolder;

std::set<std::string> hidden_names_in(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with('.')) names.insert(name);
    }
    return names;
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

TEST(AbandonedTemporaries, TheNextSaveIntoTheFolderRemovesThemAndLeavesLiveOnesAndOthersFiles) {
    TemporaryFolder folder;
    // A save under way in another copy of the program, and another program's own hidden files.
    AtomicFile live(folder / "log.xls");
    live.stream() << "a save under way";
    const std::set<std::string> others{".log.xls.Ab12Cd", ".log.xls.swp"};
    for (const std::string& name : others) std::ofstream(folder / name) << "another program's";
    const std::set<std::string> before = hidden_names_in(folder.path());
    ASSERT_EQ(before.size(), 3u);

    save_killed_midway(folder / "log.xls");
    ASSERT_EQ(hidden_names_in(folder.path()).size(), 4u) << "a save cut short leaves its file";

    Workbook book;
    book.save_as_new(folder / "next.xls");
    EXPECT_EQ(hidden_names_in(folder.path()), before);

    live.commit();
    EXPECT_EQ(hidden_names_in(folder.path()), others) << "the live save went on to the end";
    std::ifstream saved(folder / "log.xls");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "a save under way");
}

}  // namespace
}  // namespace tarvik::workbook
