/*
 * Checks where the log workbook is saved and what the user is told: a taken name gets a numbered
 * suffix, a typed name or folder that cannot be used sends the log to a generated name in the log
 * folder, an unwritable log folder sends it to a fallback folder, each workbook keeps the name it
 * was opened with, and a log no place can take stays in memory and is saved once a place can take
 * it. The fixture's helpers block a folder by putting a file in its place and log a first block
 * with a chosen first value, so each saved file is identified by the value in its row 10.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <tuple>

#include "log/log_fixture.h"
#include "tables/measurement_tabs.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::Frame;
using testing::read_log;
using testing::XlsRow;

// The first value row of tab 1: Volts1 with register 30001, since the meter holds 30001 + offset,
// followed by the date and time of the first scan.
const XlsRow first_value{"Volts1", "30001", "2026-12-14", "10:00:00"};

class LogDestination : public testing::LogFixture {
  protected:
    std::filesystem::path fallback(const char* name) const {
        // The folder the log goes to when the log folder cannot be written.
        return log_folder / "fallback" / name;
    }

    // Puts a file where a folder should be: nothing can be saved in it, whoever runs the test.
    static void block_folder(const std::filesystem::path& folder) {
        // remove_all first, so a folder already there is replaced by the file rather than making
        // the write fail.
        std::filesystem::remove_all(folder);
        std::ofstream(folder) << "a file where a folder should be";
    }
    static void unblock_folder(const std::filesystem::path& folder) {
        // The blocking file must go before the folder can be made again at the same path.
        std::filesystem::remove(folder);
        std::filesystem::create_directory(folder);
    }

    // CONNECT, and the meter answers the first block, its first value `volts1`.
    void connect_and_log_first_block(float volts1) {
        connect();
        const Frame first_block = run_meter_until_asked(tab1_first_block);
        // The reply's first value is `volts1` instead of the register number, so the saved file
        // can be identified by row 10.
        answer(first_block, testing::reply_with_first_value(first_block, volts1));
    }
};

TEST_F(LogDestination, LogsClosedInTheSameSecondNeverReplaceOneAnotherAndTheNewNameIsTold) {
    // The clock does not advance between these three logs, so all of them close in the same second
    // and compete for one generated name.
    for (int log = 1; log <= 3; ++log) {
        connect_and_log_first_block(static_cast<float>(log));
        disconnect();
    }
    ASSERT_EQ(loop.time_text(loop.now()), "10:00:00");

    // The first log keeps the generated name and the later ones get _1 and _2; row 10 of each file
    // shows which log it holds.
    for (const auto& [file, value] : {std::pair{"12.14.2026_10.00.00.xls", "1"},
                                      {"12.14.2026_10.00.00_1.xls", "2"},
                                      {"12.14.2026_10.00.00_2.xls", "3"}}) {
        EXPECT_EQ(read_log(generated(file)).row(0, 10)[1], value) << file;
    }
    // Exactly two messages: one that the generated name exists already and one naming the _2 file.
    ASSERT_EQ(log_messages().size(), 2u);
    EXPECT_TRUE(told("12.14.2026_10.00.00.xls exists already"));
    EXPECT_TRUE(told(generated("12.14.2026_10.00.00_2.xls").string()));
}

TEST_F(LogDestination, ATypedNameThatIsTakenIsKeptAndTheLogGoesBesideIt) {
    const auto typed = log_folder / "site.xls";
    // A file already at the typed name, whose content must survive the log being saved.
    std::ofstream(typed) << "someone else's file";
    w.excel_address.set_text(typed.string());
    connect();
    disconnect();

    // The log goes beside the taken file, under the typed name with _1 added.
    EXPECT_EQ(read_log(log_folder / "site_1.xls").row(0, 2),
              (XlsRow{"Connection Established Timing"}));
    std::ifstream kept(typed);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "someone else's file");
    EXPECT_TRUE(told((log_folder / "site_1.xls").string()));
}

// The box is locked while monitoring runs: after an address edit the log stays open until the
// next CONNECT closes it, and on tab 3 the box can be written meanwhile.
// A name typed for the next meter while the old meter's log is still open names the next log;
// the old log keeps the name it was opened with.
TEST_F(LogDestination, EachWorkbookIsSavedUnderTheNameItWasOpenedWith) {
    connect_and_log_first_block(1);
    const auto opened_as = location();
    // After retyping the address the first log stays open; switching to the mapping tab lets the
    // box be written meanwhile.
    retype_address();
    select_tab(tab_user_assignable_mapping);
    const auto next_meter = log_folder / "next meter.xls";
    w.excel_address.set_text(next_meter.string());
    select_tab(tab_read_only_3x);

    // This CONNECT closes the first log under the name it opened with and opens the next one under
    // the name just typed.
    connect_and_log_first_block(2);
    EXPECT_EQ(location(), next_meter);
    disconnect();
    EXPECT_EQ(read_log(opened_as).row(0, 10)[1], "1");
    EXPECT_EQ(read_log(next_meter).row(0, 10)[1], "2");
    // No name clashed and nothing failed, so the user is told nothing.
    EXPECT_TRUE(log_messages().empty());
}

// The first save of the log finds its name taken, or its folder missing: the save that keeps the
// open log's file, or the one that closes it when it closes within its first second.
enum class Obstacle { typed_name_taken, generated_name_taken, typed_folder_missing };
enum class FirstSave { while_open, at_the_close };

struct ObstacleCase {
    const char* name;
    Obstacle obstacle;
    const char* saved_as;
};

void PrintTo(const ObstacleCase& c, std::ostream* out) {
    *out << c.name;
}

class SavedElsewhere : public LogDestination,
                       public ::testing::WithParamInterface<std::tuple<ObstacleCase, FirstSave>> {};

// Three obstacles combined with two save moments give six cases.
TEST_P(SavedElsewhere, TheLocationBoxShowsTheNameTheLogIsSavedUnder) {
    const auto& [obstacle, first_save] = GetParam();
    const auto generated_name = generated("12.14.2026_10.00.00.xls");
    // The folder of the generated name is created first, so the obstacles can be planted in it.
    std::filesystem::create_directories(generated_name.parent_path());
    switch (obstacle.obstacle) {
        case Obstacle::typed_name_taken:
            std::ofstream(generated("site.xls")) << "someone else's file";
            // A relative name, resolved in the same folder as the generated name, where a file of
            // that name already waits.
            w.excel_address.set_text("site.xls");
            break;
        case Obstacle::generated_name_taken:
            std::ofstream(generated_name) << "someone else's file";
            break;
        case Obstacle::typed_folder_missing:
            w.excel_address.set_text((log_folder / "no such folder" / "site.xls").string());
            break;
    }
    const auto saved_as = generated(obstacle.saved_as);
    connect();
    // while_open lets a second of monitoring pass and waits for its save, so the first save
    // happens during monitoring; otherwise the close makes the first save.
    if (first_save == FirstSave::while_open) {
        run_meter(1000);
        wait_for_saves();
        EXPECT_EQ(location(), saved_as) << "while the log is open";
    }
    disconnect();
    EXPECT_EQ(location(), saved_as);
    EXPECT_TRUE(told("It was saved as " + saved_as.string()));
    // Either way one message is told, since the close saves over the file the box already shows.
    EXPECT_EQ(log_messages().size(), 1u) << "the close saves over the file the box shows";
    const auto book = read_log(saved_as);
    EXPECT_EQ(book.row(0, book.sheets[0].rows - 2), (XlsRow{"Connection Termination Timing"}));

    // One second later the next CONNECT gets a fresh generated name; the prefix leaves out the
    // last digit of the seconds so it matches the later second.
    loop.advance(1000);
    connect();
    EXPECT_NE(location(), saved_as) << "the next log is named anew";
    EXPECT_TRUE(location().filename().string().starts_with("12.14.2026_10.00.0")) << location();
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, SavedElsewhere,
    ::testing::Combine(
        ::testing::Values(ObstacleCase{"TypedNameTaken", Obstacle::typed_name_taken, "site_1.xls"},
                          ObstacleCase{"GeneratedNameTaken", Obstacle::generated_name_taken,
                                       "12.14.2026_10.00.00_1.xls"},
                          ObstacleCase{"TypedFolderMissing", Obstacle::typed_folder_missing,
                                       "12.14.2026_10.00.00.xls"}),
        ::testing::Values(FirstSave::while_open, FirstSave::at_the_close)),
    [](const auto& test) {
        // The test name joins the obstacle's name with the save moment.
        return std::string(std::get<0>(test.param).name) +
               (std::get<1>(test.param) == FirstSave::while_open ? "WhileOpen" : "AtTheClose");
    });

// The box shows where the log went without hiding what the status line says of the meter.
TEST_F(LogDestination, ShowingWhereTheLogWentLeavesTheStatusLineAsItWas) {
    connect();
    const auto file = location();
    run_meter(1000);
    wait_for_saves();
    // Another program's file replaces the log after its first save; the silent meter then runs
    // long enough for a save to find it and for the meter to be reported disconnected.
    std::filesystem::remove(file);
    std::ofstream(file) << "another program's file";
    run_silent_meter(50'000);
    ASSERT_EQ(location(), generated("12.14.2026_10.00.00_1.xls"));
    EXPECT_TRUE(w.ipaddress_check_for_3x.visible());
    EXPECT_EQ(w.ipaddress_check_for_3x.text(), "        DEVICE DISCONNECTED");
}

TEST_F(LogDestination, ARelativeNameIsSavedInTheLogFolder) {
    // A bare file name with no folder is saved in the log folder, and no message is told.
    w.excel_address.set_text("site survey.xls");
    connect();
    disconnect();
    EXPECT_TRUE(std::filesystem::exists(generated("site survey.xls")));
    EXPECT_TRUE(log_messages().empty());
}

enum class GivenLocation { empty, log_folder, a_folder, a_folder_with_its_separator };

struct NoNameCase {
    const char* name;
    GivenLocation location;
    // A typed folder is not where the log went: the box shows where it did. Nothing, or the log
    // folder alone, stays, for closing the window to ask for a name.
    bool shows_where_it_went;
};

void PrintTo(const NoNameCase& c, std::ostream* out) {
    *out << c.name;
}

class WithoutAName : public LogDestination, public ::testing::WithParamInterface<NoNameCase> {
  protected:
    // What the user leaves in the box.
    std::string give_location() {
        switch (GetParam().location) {
            case GivenLocation::empty:
                w.excel_address.set_text("site.xls");
                // Typing a name and then clearing it leaves the box edited to empty.
                w.excel_address.set_text("");
                break;
            case GivenLocation::log_folder:
                w.excel_address.set_text((log_folder / "TARVIK_LOG_FILES").string() + "/");
                break;
            case GivenLocation::a_folder:
                w.excel_address.set_text(log_folder.string());
                break;
            case GivenLocation::a_folder_with_its_separator:
                w.excel_address.set_text(log_folder.string() + "/");
                break;
        }
        // The box's text as the user left it, which the test compares with what the box shows
        // later.
        return w.excel_address.text();
    }
};

TEST_P(WithoutAName, TheLogGoesUnderItsOpeningTimeInTheLogFolderAndTheUserIsToldAtItsFirstSave) {
    const std::string given = give_location();
    connect();
    run_meter(2000);
    wait_for_saves();

    const auto saved = generated("12.14.2026_10.00.00.xls");
    ASSERT_EQ(log_messages().size(), 1u);
    EXPECT_TRUE(told("no file name"));
    EXPECT_TRUE(told(saved.string()));
    // Only a typed folder is replaced by the saved path; an empty box or the log folder alone is
    // left as given.
    const std::string shown = GetParam().shows_where_it_went ? saved.string() : given;
    EXPECT_EQ(w.excel_address.text(), shown);
    disconnect();
    EXPECT_EQ(w.excel_address.text(), shown);
    EXPECT_EQ(read_log(saved).row(0, 10), first_value);
    // Still one message after the close, since the close saves over the file the user was already
    // told of.
    EXPECT_EQ(log_messages().size(), 1u) << "the close saves over the file the user was told of";
}

INSTANTIATE_TEST_SUITE_P(
    NoName, WithoutAName,
    ::testing::Values(NoNameCase{"EmptyBox", GivenLocation::empty, false},
                      NoNameCase{"OnlyTheLogFolder", GivenLocation::log_folder, false},
                      NoNameCase{"NameOfAFolder", GivenLocation::a_folder, true},
                      NoNameCase{"NameOfAFolderWithItsSeparator",
                                 GivenLocation::a_folder_with_its_separator, true}),
    [](const auto& test) { return std::string(test.param.name); });

// A typed location whose folder is missing, or whose path runs through a file.
struct UnfitFolderCase {
    const char* name;
    const char* typed;
    // The reason told: `before`, the path of `unfit` in the test's folder, `after`.
    const char* before;
    const char* unfit;
    const char* after;
};

void PrintTo(const UnfitFolderCase& c, std::ostream* out) {
    *out << c.name;
}

class UnfitFolder : public LogDestination, public ::testing::WithParamInterface<UnfitFolderCase> {};

TEST_P(UnfitFolder, IsToldAsItIsAtTheLogsFirstSaveAndTheLogGoesToTheLogFolder) {
    // A plain file, so the ThroughAFile case has a path that runs through it.
    std::ofstream(log_folder / "notes.txt") << "a file";
    const auto typed = log_folder / GetParam().typed;
    w.excel_address.set_text(typed.string());
    connect();
    run_meter(1000);
    wait_for_saves();
    ASSERT_EQ(log_messages().size(), 1u) << "told a second after the log opens, not when it closes";
    // E.g. Missing gives the typed path, then "the folder ", the path of "no such folder" in the
    // test's folder, then " does not exist", inside the parentheses.
    EXPECT_TRUE(told("could not be saved as " + typed.string() + " (cannot save " + typed.string() +
                     ": " + GetParam().before + (log_folder / GetParam().unfit).string() +
                     GetParam().after + ")"));
    EXPECT_TRUE(told("It was saved as " + generated("12.14.2026_10.00.00.xls").string()));

    disconnect();
    EXPECT_EQ(read_log(generated("12.14.2026_10.00.00.xls")).row(0, 10), first_value);
    EXPECT_EQ(log_messages().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UnfitFolder,
    ::testing::Values(UnfitFolderCase{"Missing", "no such folder/site.xls", "the folder ",
                                      "no such folder", " does not exist"},
                      UnfitFolderCase{"ThroughAFile", "notes.txt/site.xls", "", "notes.txt",
                                      " is a file, not a folder"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(LogDestination, ALogFolderThatCannotBeWrittenSendsTheLogToTheFallbackFolder) {
    // The window's own log folder becomes a file, so nothing can be saved there and the first save
    // goes to the fallback folder.
    block_folder(w.log_folder);
    connect();
    run_meter(1000);
    wait_for_saves();
    ASSERT_EQ(log_messages().size(), 1u);
    EXPECT_TRUE(told("It was saved as " + fallback("12.14.2026_10.00.00.xls").string()));

    disconnect();
    EXPECT_EQ(read_log(fallback("12.14.2026_10.00.00.xls")).row(0, 10), first_value);
    EXPECT_EQ(log_messages().size(), 1u);
}

TEST_F(LogDestination, AFolderLostWhileTheLogIsOpenLosesNothing) {
    connect_and_log_first_block(1);
    // The folder is blocked after the first block is logged, so only the close's save finds it
    // gone and moves the log to the fallback.
    block_folder(w.log_folder);
    disconnect();
    EXPECT_EQ(read_log(fallback("12.14.2026_10.00.00.xls")).row(0, 10)[1], "1");
}

TEST_F(LogDestination, ALogNoPlaceCanTakeClosesStaysInMemoryAndIsSavedOnceAPlaceCanTakeIt) {
    connect_and_log_first_block(1);
    const auto named = location();
    block_folder(w.log_folder);
    // With both the log folder and the fallback blocked, the close's save has no place to go.
    block_folder(log_folder / "fallback");
    disconnect();

    ASSERT_EQ(log_messages().size(), 1u);
    EXPECT_TRUE(told("stays in memory and is saved again every 50 seconds"));

    // Three silent minutes hold several failed saves, yet the message count stays at one.
    run_silent_meter(3 * 60'000);
    wait_for_saves();
    EXPECT_EQ(log_messages().size(), 1u) << "told once, not at every save";
    unblock_folder(w.log_folder);
    // Once the log folder is writable again, the next save within 50 seconds writes the log under
    // its first name.
    run_silent_meter(50'000);
    wait_for_saves();
    const auto book = read_log(named);
    EXPECT_EQ(book.row(0, 10)[1], "1");
    EXPECT_EQ(book.row(0, 31), (XlsRow{"Connection Termination Timing"}));

    // The log has been saved, so closing the window tells nothing more.
    EXPECT_EQ(close_window(), 0);
    EXPECT_EQ(log_messages().size(), 1u) << "nothing is lost at exit";
}

TEST_F(LogDestination, ALogNoPlaceCanTakeAtExitIsToldLost) {
    connect();
    block_folder(w.log_folder);
    block_folder(log_folder / "fallback");
    disconnect();
    connect();
    // Earlier messages are cleared, so only what closing the window tells is counted.
    dialogs.shown.clear();

    EXPECT_EQ(close_window(), 0);
    ASSERT_EQ(log_messages().size(), 2u) << "the closed log and the open one";
    // Each of the two messages, for the closed log and for the open one, says it is lost.
    for (const std::string& message : log_messages()) {
        EXPECT_NE(message.find(" and is lost."), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace tarvik
