/*
 * Checks how an open measurement log is kept on disk while the window monitors the meter. It is
 * saved a second after CONNECT and then every 50 seconds, each save writing over the file its
 * first save made, and it is saved a last time when it closes. Each test drives the window through
 * LogFixture on a virtual clock whose log starts at 10:00:00. It then reads the saved workbook
 * back and compares its rows, the file names in the log folder and the warnings the log showed.
 * The parameterised suites vary when the closing save overlaps a running one, what happens to the
 * file between saves, and how a folder refuses files; a full disk is made by running one test
 * again inside a small tmpfs.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "log/log_fixture.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::Frame;
using testing::read_log;
using testing::XlsBook;
using testing::XlsRow;

// Time between saves after the first; the failure message names the same 50 seconds, and every
// expected scan time below is a sum of this interval.
constexpr int save_interval_ms = 50'000;
// Row 10 of a log that holds a scan: the first parameter, whose value is its own register number,
// stamped with the connect time.
const XlsRow first_value{"Volts1", "30001", "2026-12-14", "10:00:00"};
// Two rows before the last in every closed log.
const XlsRow end_block{"Connection Termination Timing"};

class LogFileKeeping : public testing::LogFixture {
  protected:
    // Keeps only the names, without the folder, so tests compare against a set of one file name or
    // of none.
    std::set<std::string> files_in(const std::filesystem::path& folder) const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    // The time the last scan a saved log holds began at.
    static std::string last_scan_start(const XlsBook& book) {
        // Walks from the last row up, so the first Volts1 row met starts the newest scan; a log
        // without one gives an empty string, which compares below every time and fails the
        // EXPECT_GE checks.
        for (int row = book.sheets[0].rows; row > 0; --row) {
            if (book.row(0, row)[0] == "Volts1") return book.row(0, row)[3];
        }
        return "";
    }
    // The file as it was kept is the beginning of the log as it was closed, row for row.
    static void expect_beginning_of(const XlsBook& kept, const XlsBook& closed) {
        // A save can hold no more rows than the log has when it closes; the ASSERT ends the helper
        // before the loop reads rows the closed book lacks.
        ASSERT_LE(kept.sheets[0].rows, closed.sheets[0].rows);
        for (int row = 1; row <= kept.sheets[0].rows; ++row) {
            ASSERT_EQ(kept.row(0, row), closed.row(0, row)) << "row " << row;
        }
    }
};

// A scan of tab 1 takes three seconds: a save holds the scans begun up to three seconds before it.
TEST_F(LogFileKeeping, TheOpenLogIsOnDiskASecondAfterItOpensAndNeverAMinuteBehind) {
    connect();
    const auto file = location();
    run_meter(1000);
    wait_for_saves();
    // The first save, one second in, already holds the connection row.
    EXPECT_EQ(read_log(file).row(0, 2), (XlsRow{"Connection Established Timing"}));

    // The second save runs at 51 s; with a three-second scan, the newest scan it holds began no
    // earlier than 48 s, that is 10:00:48, and fixed-width time strings compare correctly as text.
    run_meter(save_interval_ms);
    wait_for_saves();
    const XlsBook kept = read_log(file);
    EXPECT_GE(last_scan_start(kept), "10:00:48");

    // Half an interval more, so the log closes between saves and the closing save must add the
    // rows since 51 s.
    run_meter(save_interval_ms / 2);
    const XlsBook closed = disconnect_and_read();
    expect_beginning_of(kept, closed);
    EXPECT_EQ(closed.row(0, closed.sheets[0].rows - 2), end_block);
    EXPECT_EQ(files_in(w.log_folder), std::set<std::string>{file.filename().string()})
        << "every save of a log goes over the file its first save made";
    EXPECT_TRUE(log_messages().empty());
}

// The save that keeps the file has started when the log closes, and what it did is not yet known:
// the log is saved as it closed, over the file that save made.
enum class RunningSave { first, later };

struct RunningSaveCase {
    const char* name;
    RunningSave save;
};

// Lets googletest print the parameter by its name instead of its bytes.
void PrintTo(const RunningSaveCase& c, std::ostream* out) {
    *out << c.name;
}

class ClosedWhileItsFileIsSaved : public LogFileKeeping,
                                  public ::testing::WithParamInterface<RunningSaveCase> {};

TEST_P(ClosedWhileItsFileIsSaved, IsSavedAsItClosedUnderTheSameName) {
    // CONNECT at 0 s: the log's file is saved at 1 s, then at 51 s.
    connect();
    const auto file = location();
    // 1000 ms is the first save; 51,000 ms is the second, 1 s plus one interval.
    const std::int64_t save_at = GetParam().save == RunningSave::first ? 1000 : 51'000;
    // Answers the first poll of tab 1, so scanning is under way before the wait up to the save.
    answer(run_meter_until_asked(tab1_first_block));
    run_meter(save_at - 1000);
    // The next poll is held unanswered; its reply, given after the save has started, carries a
    // value only the closing save can hold.
    const Frame pending = run_meter_until_polled();
    // If this poll went out only after save_at, the save would not be running between the poll and
    // its answer.
    ASSERT_LT(loop.elapsed_ms(), save_at);
    // The save starts; the window hears of it at the next second, after the close.
    loop.advance(save_at + 500 - loop.elapsed_ms());
    // 12345 replaces the first value so this reply's row can be found in the closed log.
    answer(pending, testing::reply_with_first_value(pending, 12345));
    disconnect();

    const XlsBook closed = read_log(file);
    EXPECT_EQ(closed.row(0, closed.sheets[0].rows - 2), end_block);
    // Any row whose value column reads 12345 shows that the closing save, made after the running
    // one, holds the late reply.
    bool last_value_saved = false;
    for (int row = 1; row <= closed.sheets[0].rows; ++row) {
        last_value_saved = last_value_saved || closed.row(0, row)[1] == "12345";
    }
    EXPECT_TRUE(last_value_saved);
    // Both saves wrote the same file; no second name was taken.
    EXPECT_EQ(files_in(w.log_folder), std::set<std::string>{file.filename().string()});
    EXPECT_TRUE(log_messages().empty());
}

// The lambda names each instance after its case, as ItsFirstSave and ALaterSave.
INSTANTIATE_TEST_SUITE_P(Saves, ClosedWhileItsFileIsSaved,
                         ::testing::Values(RunningSaveCase{"ItsFirstSave", RunningSave::first},
                                           RunningSaveCase{"ALaterSave", RunningSave::later}),
                         [](const auto& test) { return std::string(test.param.name); });

// Once the save that closes a log has put it on disk, the program is done with it: it is never
// saved again, even when its file goes away.
TEST_F(LogFileKeeping, AClosedLogOnDiskIsNeverSavedAgain) {
    connect();
    const auto file = location();
    // Five seconds give at least one scan, so row 10 holds the first value before the file is
    // removed.
    run_meter(5000);
    disconnect();
    ASSERT_EQ(read_log(file).row(0, 10), first_value);
    std::filesystem::remove(file);

    // The meter answers nothing while five minutes, six save intervals, pass; any save of the
    // closed log would recreate its file or make a fallback folder.
    run_silent_meter(5 * 60'000);
    EXPECT_EQ(files_in(w.log_folder), std::set<std::string>{});
    EXPECT_FALSE(std::filesystem::exists(log_folder / "fallback"));
    EXPECT_TRUE(log_messages().empty());
}

// The window closes while the save that closes the log still runs: the exit waits for it, and
// what it did is still told.
TEST_F(LogFileKeeping, TheExitWaitsForTheSaveThatClosesTheLogAndTellsWhatItDid) {
    connect();
    const auto file = location();
    run_meter(10'000);
    std::filesystem::remove(file);
    // Another program's file now holds the log's name, so the closing save must pick another.
    std::ofstream(file) << "another program's file";
    // This clicks DISCONNECT without disconnect(), which would wait for saves; closing the window
    // straight after leaves that save running.
    w.cmdConnect.click();
    EXPECT_EQ(close_window(), 0);

    // The name the closing save takes instead, as the warning below reports.
    const auto saved_as = w.log_folder / "12.14.2026_10.00.00_1.xls";
    const XlsBook closed = read_log(saved_as);
    EXPECT_EQ(closed.row(0, closed.sheets[0].rows - 2), end_block);
    // Exactly one warning, shown although the window was closing.
    ASSERT_EQ(log_messages().size(), 1u);
    EXPECT_TRUE(told(file.string() + " exists already. It was saved as " + saved_as.string()));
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
    run_meter(1000);
    wait_for_saves();
    ASSERT_TRUE(std::filesystem::exists(file));
    std::filesystem::remove(file);
    const bool replaced = GetParam().meanwhile == Meanwhile::replaced_by_another_file;
    // Either nothing is at the path, or another program's file is.
    if (replaced) std::ofstream(file) << "another program's file";

    run_meter(save_interval_ms);
    wait_for_saves();
    // A removed file is simply written again under its own name; a foreign one is left alone and
    // the log moves to the _1 name.
    const auto saved_as = replaced ? w.log_folder / "12.14.2026_10.00.00_1.xls" : file;
    EXPECT_EQ(location(), saved_as) << "the \"Location:\" box shows where the log is";
    disconnect();

    const XlsBook book = read_log(saved_as);
    // The file written anew still starts with the whole log, not just what came after the removal.
    EXPECT_EQ(book.row(0, 10), first_value);
    EXPECT_EQ(book.row(0, book.sheets[0].rows - 2), end_block);
    if (replaced) {
        // The other program's file keeps its contents.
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
    // Either takes write permission from the owner or swaps the folder for a plain file of the
    // same name; either way, creating the log file there fails.
    void block(const std::filesystem::path& folder) {
        if (GetParam().blocking == Blocking::no_write_permission) {
            std::filesystem::permissions(folder, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::remove);
            return;
        }
        std::filesystem::remove_all(folder);
        std::ofstream(folder) << "a file where a folder should be";
    }
    // Undoes block by giving the permission back or by replacing the plain file with an empty
    // folder; in that case the log file is gone and must be written anew.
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
    run_meter(1000);
    wait_for_saves();
    // Blocked after the first save succeeded, so the next save, at 51 s, is the first to fail.
    block(w.log_folder);
    run_meter(save_interval_ms);
    wait_for_saves();

    ASSERT_EQ(log_messages().size(), 1u) << "a save that fails is told at once";
    EXPECT_TRUE(told("could not be saved as " + file.string()));
    EXPECT_TRUE(told("It stays in memory and is saved again every 50 seconds."));
    // Three more failing saves, at 101, 151 and 201 s.
    run_meter(3 * save_interval_ms);
    wait_for_saves();
    EXPECT_EQ(log_messages().size(), 1u) << "told once, not at every save";

    // Unblocked at 201 s; the save at 251 s (4:11) holds scans begun from 248 s, that is 10:04:08.
    unblock(w.log_folder);
    run_meter(save_interval_ms);
    wait_for_saves();
    const XlsBook kept = read_log(file);
    EXPECT_GE(last_scan_start(kept), "10:04:08");
    const XlsBook closed = disconnect_and_read();
    expect_beginning_of(kept, closed);
    EXPECT_EQ(closed.row(0, closed.sheets[0].rows - 2), end_block);
    // A save that succeeds after failures shows no further warning.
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

// Exit code of a shell command, or -1 when popen fails or the command did not exit normally,
// together with its standard output and error.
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

// Single quotes keep the shell from splitting or expanding the path.
std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

void fill(const std::filesystem::path& folder) {
    std::ofstream filler(folder / "filler", std::ios::binary);
    // Writes 4096-byte blocks, flushing each so a full file system shows at once, until a write or
    // flush fails; the filler file stays and keeps the disk full until the test removes it.
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
           filler.flush()) {
    }
}

class FullDisk : public LogFileKeeping {};

TEST_F(FullDisk, IsToldOnceWithinAMinuteAndTheLogIsSavedOnceThereIsRoom) {
    // Set only in the child run, where it names the mount point of the small file system.
    const char* small = std::getenv(small_file_system_variable);
    if (small == nullptr) {
        // The child exits with 77 when no tmpfs can be mounted, which the parent turns into a skip
        // rather than a failure.
        constexpr int skipped = 77;
        // unshare -rm maps the user to root in a new user namespace with its own mount namespace;
        // if even true cannot run there, the child cannot either.
        if (run("unshare -rm true").status != 0) {
            GTEST_SKIP() << "no user and mount namespace can be made here for a small file system";
        }
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const auto mount_point = log_folder / "small";
        std::filesystem::create_directory(mount_point);
        // sh gets the mount point as $0 and, as $@, the test binary with a filter for just this
        // test; after mounting a 4 MiB tmpfs it execs the binary, which finds the variable set and
        // runs the second half below.
        const ChildRun child =
            run(std::string(small_file_system_variable) + "=" + quoted(mount_point.string()) +
                " unshare -rm sh -c 'mount -t tmpfs -o size=4m tarvik \"$0\" || exit 77; exec "
                "\"$@\"' " +
                quoted(mount_point.string()) + " " +
                quoted(std::filesystem::read_symlink("/proc/self/exe").string()) +
                " --gtest_filter=" + test->test_suite_name() + "." + test->name());
        if (child.status == skipped)
            GTEST_SKIP() << "no tmpfs can be mounted here: " << child.output;
        EXPECT_EQ(child.status, 0) << child.output;
        // The parent's part ends here; the child's exit status stands for the test.
        return;
    }

    // The log's file is put on the small file system by typing its path before CONNECT.
    const auto site = std::filesystem::path(small) / "site.xls";
    w.excel_address.set_text(site.string());
    connect();
    run_meter(1000);
    wait_for_saves();
    ASSERT_TRUE(std::filesystem::exists(site));

    // Fills the space that is left, so the save at 51 s fails.
    fill(small);
    run_meter(save_interval_ms);
    wait_for_saves();
    ASSERT_EQ(log_messages().size(), 1u);
    EXPECT_TRUE(told("No space left on device"));
    EXPECT_TRUE(told("It stays in memory and is saved again every 50 seconds."));
    // Two more failing saves, at 101 and 151 s.
    run_meter(2 * save_interval_ms);
    wait_for_saves();
    EXPECT_EQ(log_messages().size(), 1u) << "told once, not at every save";

    // There is room again at 151 s; the save at 201 s holds scans begun from 198 s, that is
    // 10:03:18.
    std::filesystem::remove(std::filesystem::path(small) / "filler");
    run_meter(save_interval_ms);
    wait_for_saves();
    const XlsBook kept = read_log(site);
    EXPECT_GE(last_scan_start(kept), "10:03:18");
    const XlsBook closed = disconnect_and_read();
    expect_beginning_of(kept, closed);
    EXPECT_EQ(closed.row(0, closed.sheets[0].rows - 2), end_block);
    EXPECT_EQ(log_messages().size(), 1u);
}

}  // namespace
}  // namespace tarvik
