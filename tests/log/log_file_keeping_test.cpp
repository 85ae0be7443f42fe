#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "log/log_fixture.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::read_log;
using testing::XlsBook;
using testing::XlsRow;

constexpr int save_interval_ms = 50'000;
// Start block, scan header, then the scan's rows.
constexpr int first_value_row = 10;
constexpr int rows_per_scan = 5 + 271;

class LogFileKeeping : public testing::LogFixture {
  protected:
    std::set<std::string> files_in(const std::filesystem::path& folder) const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    bool told(const std::string& part) const {
        for (const std::string& message : log_messages()) {
            if (message.find(part) != std::string::npos) return true;
        }
        return false;
    }

    // The last value row of scan `scan` (from 1), as it reads back.
    static int last_row_of_scan(int scan) { return first_value_row + scan * rows_per_scan - 6; }
    static XlsRow last_value_row() { return {"ITHD F L3", value_of(270)}; }
};

TEST_F(LogFileKeeping, TheOpenLogIsOnDiskASecondAfterItOpensAndNeverAMinuteBehind) {
    connect();
    const auto file = location();
    pass_and_save(1000);
    EXPECT_EQ(read_log(file).row(0, 2), (XlsRow{"Connection Established Timing"}));

    log_scan();
    pass_and_save(save_interval_ms);
    const XlsBook kept = read_log(file);
    EXPECT_EQ(kept.row(0, last_row_of_scan(1)), last_value_row());
    EXPECT_EQ(kept.sheets[0].rows, last_row_of_scan(1));

    log_scan();
    disconnect();
    const XlsBook closed = read_log(file);
    EXPECT_EQ(closed.row(0, last_row_of_scan(2)), last_value_row());
    EXPECT_EQ(closed.row(0, last_row_of_scan(2) + 2), (XlsRow{"Connection Termination Timing"}));
    EXPECT_EQ(files_in(w.log_folder), std::set<std::string>{file.filename().string()})
        << "every save of a log goes over the file its first save made";
    EXPECT_TRUE(log_messages().empty());
}

enum class Meanwhile { removed, replaced_by_another_file };

struct MeanwhileCase {
    const char* name;
    Meanwhile meanwhile;
};

void PrintTo(const MeanwhileCase& c, std::ostream* out) {
    *out << c.name;
}

class LogFileMeanwhile : public LogFileKeeping,
                         public ::testing::WithParamInterface<MeanwhileCase> {};

TEST_P(LogFileMeanwhile, ALaterSaveReplacesOnlyTheFileTheLogWrote) {
    connect();
    const auto file = location();
    pass_and_save(1000);
    ASSERT_TRUE(std::filesystem::exists(file));
    std::filesystem::remove(file);
    const bool replaced = GetParam().meanwhile == Meanwhile::replaced_by_another_file;
    if (replaced) std::ofstream(file) << "another program's file";

    log_scan();
    pass_and_save(save_interval_ms);
    disconnect();

    const auto saved_as = replaced ? w.log_folder / "12.14.2026_10.00.00_1.xls" : file;
    EXPECT_EQ(read_log(saved_as).row(0, last_row_of_scan(1) + 2),
              (XlsRow{"Connection Termination Timing"}));
    if (replaced) {
        std::ifstream theirs(file);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(theirs), {}),
                  "another program's file");
        ASSERT_EQ(log_messages().size(), 1u);
        EXPECT_TRUE(told(file.string() + " exists already. It was saved as " + saved_as.string()));
    } else {
        EXPECT_TRUE(log_messages().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LogFileMeanwhile,
                         ::testing::Values(MeanwhileCase{"Removed", Meanwhile::removed},
                                           MeanwhileCase{"ReplacedByAnotherFile",
                                                         Meanwhile::replaced_by_another_file}),
                         [](const auto& test) { return std::string(test.param.name); });

// How a folder stops taking files and takes them again.
enum class Blocking { file_in_its_place, no_write_permission };

struct BlockingCase {
    const char* name;
    Blocking blocking;
};

void PrintTo(const BlockingCase& c, std::ostream* out) {
    *out << c.name;
}

class FailingSaves : public LogFileKeeping, public ::testing::WithParamInterface<BlockingCase> {
  protected:
    void block(const std::filesystem::path& folder) {
        if (GetParam().blocking == Blocking::no_write_permission) {
            std::filesystem::permissions(folder, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::remove);
            return;
        }
        std::filesystem::remove_all(folder);
        std::ofstream(folder) << "a file where a folder should be";
    }
    void unblock(const std::filesystem::path& folder) {
        if (GetParam().blocking == Blocking::no_write_permission) {
            std::filesystem::permissions(folder, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
            return;
        }
        std::filesystem::remove(folder);
        std::filesystem::create_directory(folder);
    }
};

TEST_P(FailingSaves, AreToldOnceWithinAMinuteAndTheLogIsSavedWhenTheFolderTakesItAgain) {
    if (GetParam().blocking == Blocking::no_write_permission && ::geteuid() == 0) {
        GTEST_SKIP() << "the superuser writes in a folder without write permission";
    }
    connect();
    const auto file = location();
    pass_and_save(1000);
    block(w.log_folder);
    log_scan();
    pass_and_save(save_interval_ms);

    ASSERT_EQ(log_messages().size(), 1u) << "a save that fails is told within a minute";
    EXPECT_TRUE(told("could not be saved as " + file.string()));
    EXPECT_TRUE(told("It stays in memory and is saved again every minute."));
    log_scan();
    pass_and_save(3 * save_interval_ms);
    EXPECT_EQ(log_messages().size(), 1u) << "told once, not once a minute";

    unblock(w.log_folder);
    log_scan();
    pass_and_save(save_interval_ms);
    EXPECT_EQ(read_log(file).row(0, last_row_of_scan(3)), last_value_row());
    disconnect();
    EXPECT_EQ(read_log(file).row(0, last_row_of_scan(3) + 2),
              (XlsRow{"Connection Termination Timing"}));
    EXPECT_EQ(log_messages().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailingSaves,
    ::testing::Values(BlockingCase{"FileInTheFoldersPlace", Blocking::file_in_its_place},
                      BlockingCase{"NoWritePermission", Blocking::no_write_permission}),
    [](const auto& test) { return std::string(test.param.name); });

// A full disk needs a small file system: a size-limited tmpfs, mounted in a private mount
// namespace of a user namespace, which needs no privilege. The test runs itself again in one.
constexpr const char* small_file_system_variable = "TARVIK_SMALL_FILE_SYSTEM";

struct ChildRun {
    int status = 0;
    std::string output;
};

ChildRun run(const std::string& command) {
    ChildRun child;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return {-1, "popen failed"};
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) child.output += buffer.data();
    const int status = ::pclose(pipe);
    child.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return child;
}

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

void fill(const std::filesystem::path& folder) {
    std::ofstream filler(folder / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
           filler.flush()) {
    }
}

class FullDisk : public LogFileKeeping {};

TEST_F(FullDisk, IsToldOnceWithinAMinuteAndTheLogIsSavedOnceThereIsRoom) {
    const char* small = std::getenv(small_file_system_variable);
    if (small == nullptr) {
        constexpr int skipped = 77;
        if (run("unshare -rm true").status != 0) {
            GTEST_SKIP() << "no user and mount namespace can be made here for a small file system";
        }
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const auto mount_point = log_folder / "small";
        std::filesystem::create_directory(mount_point);
        const ChildRun child =
            run(std::string(small_file_system_variable) + "=" + quoted(mount_point.string()) +
                " unshare -rm sh -c 'mount -t tmpfs -o size=256k tarvik \"$0\" || exit 77; exec "
                "\"$@\"' " +
                quoted(mount_point.string()) + " " +
                quoted(std::filesystem::read_symlink("/proc/self/exe").string()) +
                " --gtest_filter=" + test->test_suite_name() + "." + test->name());
        if (child.status == skipped)
            GTEST_SKIP() << "no tmpfs can be mounted here: " << child.output;
        EXPECT_EQ(child.status, 0) << child.output;
        return;
    }

    const auto site = std::filesystem::path(small) / "site.xls";
    w.excel_address.set_text(site.string());
    connect();
    log_scan();
    pass_and_save(1000);
    ASSERT_TRUE(std::filesystem::exists(site));

    fill(small);
    log_scan();
    pass_and_save(save_interval_ms);
    ASSERT_EQ(log_messages().size(), 1u);
    EXPECT_TRUE(told("No space left on device"));
    EXPECT_TRUE(told("It stays in memory and is saved again every minute."));
    pass_and_save(2 * save_interval_ms);
    EXPECT_EQ(log_messages().size(), 1u) << "told once, not once a minute";

    std::filesystem::remove(std::filesystem::path(small) / "filler");
    pass_and_save(save_interval_ms);
    EXPECT_EQ(read_log(site).row(0, last_row_of_scan(2)), last_value_row());
    disconnect();
    EXPECT_EQ(read_log(site).row(0, last_row_of_scan(2) + 2),
              (XlsRow{"Connection Termination Timing"}));
    EXPECT_EQ(log_messages().size(), 1u);
}

}  // namespace
}  // namespace tarvik
