#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "log/log_fixture.h"
#include "log/log_location.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::read_log;
using testing::XlsRow;

class LogDestination : public testing::LogFixture {
  protected:
    std::filesystem::path generated(const char* name) const {
        return log_folder / "TARVIK_LOG_FILES" / name;
    }
    std::filesystem::path fallback(const char* name) const {
        return log_folder / "fallback" / name;
    }

    // Puts a file where a folder should be: nothing can be saved in it, whoever runs the test.
    static void block_folder(const std::filesystem::path& folder) {
        std::filesystem::remove_all(folder);
        std::ofstream(folder) << "a file where a folder should be";
    }
    static void unblock_folder(const std::filesystem::path& folder) {
        std::filesystem::remove(folder);
        std::filesystem::create_directory(folder);
    }

    bool told(const std::string& part) const {
        for (const std::string& message : log_messages()) {
            if (message.find(part) != std::string::npos) return true;
        }
        return false;
    }
};

TEST_F(LogDestination, LogsClosedInTheSameSecondNeverReplaceOneAnotherAndTheNewNameIsTold) {
    for (int log = 0; log < 3; ++log) {
        connect();
        log_value(0, "log " + std::to_string(log));
        disconnect();
    }

    for (const auto& [file, value] : {std::pair{"12.14.2026_10.00.00.xls", "log 0"},
                                      {"12.14.2026_10.00.00_1.xls", "log 1"},
                                      {"12.14.2026_10.00.00_2.xls", "log 2"}}) {
        EXPECT_EQ(read_log(generated(file)).row(0, 10)[1], value) << file;
    }
    ASSERT_EQ(log_messages().size(), 2u);
    EXPECT_TRUE(told("12.14.2026_10.00.00.xls exists already"));
    EXPECT_TRUE(told(generated("12.14.2026_10.00.00_2.xls").string()));
}

TEST_F(LogDestination, ATypedNameThatIsTakenIsKeptAndTheLogGoesBesideIt) {
    const auto typed = log_folder / "site.xls";
    std::ofstream(typed) << "someone else's file";
    w.excel_address.set_text(typed.string());
    connect();
    disconnect();

    EXPECT_EQ(read_log(log_folder / "site_1.xls").row(0, 2),
              (XlsRow{"Connection Established Timing"}));
    std::ifstream kept(typed);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "someone else's file");
    EXPECT_TRUE(told((log_folder / "site_1.xls").string()));
}

TEST_F(LogDestination, EachWorkbookIsSavedUnderTheNameItWasOpenedWith) {
    connect();
    const auto opened_as = location();
    log_value(0, "first meter");
    // The next CONNECT's name, typed while this log is still open.
    w.excel_address.set_text((log_folder / "next meter.xls").string());
    disconnect();

    EXPECT_EQ(read_log(opened_as).row(0, 10)[1], "first meter");
    EXPECT_FALSE(std::filesystem::exists(log_folder / "next meter.xls"));
}

TEST_F(LogDestination, ARelativeNameIsSavedInTheLogFolder) {
    w.excel_address.set_text("site survey.xls");
    connect();
    disconnect();
    EXPECT_TRUE(std::filesystem::exists(generated("site survey.xls")));
    EXPECT_TRUE(log_messages().empty());
}

enum class GivenLocation { empty, log_folder, a_folder };

struct NoNameCase {
    const char* name;
    GivenLocation location;
};

void PrintTo(const NoNameCase& c, std::ostream* out) {
    *out << c.name;
}

class WithoutAName : public LogDestination, public ::testing::WithParamInterface<NoNameCase> {
  protected:
    std::string location_text() const {
        switch (GetParam().location) {
            case GivenLocation::empty:
                return "";
            case GivenLocation::log_folder:
                return log_folder_text(w);
            case GivenLocation::a_folder:
                return log_folder.string();
        }
        return "";
    }
};

TEST_P(WithoutAName, TheLogGoesUnderItsOpeningTimeInTheLogFolderAndTheUserIsToldAtItsFirstSave) {
    w.excel_address.set_text(location_text());
    w.log.log_name_edited = true;
    connect();
    log_value(0, "kept");
    pass_and_save(2000);

    const auto saved = generated("12.14.2026_10.00.00.xls");
    ASSERT_EQ(log_messages().size(), 1u);
    EXPECT_TRUE(told("no file name"));
    EXPECT_TRUE(told(saved.string()));
    disconnect();
    EXPECT_EQ(read_log(saved).row(0, 10)[1], "kept");
    EXPECT_EQ(log_messages().size(), 1u) << "the close saves over the file the user was told of";
}

INSTANTIATE_TEST_SUITE_P(NoName, WithoutAName,
                         ::testing::Values(NoNameCase{"EmptyBox", GivenLocation::empty},
                                           NoNameCase{"OnlyTheLogFolder",
                                                      GivenLocation::log_folder},
                                           NoNameCase{"NameOfAFolder", GivenLocation::a_folder}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(LogDestination, AFolderThatCannotTakeTheLogIsToldAtItsFirstSaveAndItGoesToTheLogFolder) {
    const auto typed = log_folder / "no such folder" / "site.xls";
    w.excel_address.set_text(typed.string());
    connect();
    pass_and_save(1000);
    ASSERT_EQ(log_messages().size(), 1u) << "told a second after the log opens, not when it closes";
    EXPECT_TRUE(told("could not be saved as " + typed.string()));
    EXPECT_TRUE(told("It was saved as " + generated("12.14.2026_10.00.00.xls").string()));

    log_value(0, "kept");
    disconnect();
    EXPECT_EQ(read_log(generated("12.14.2026_10.00.00.xls")).row(0, 10)[1], "kept");
    EXPECT_EQ(log_messages().size(), 1u);
}

TEST_F(LogDestination, ALogFolderThatCannotBeWrittenSendsTheLogToTheFallbackFolder) {
    block_folder(w.log_folder);
    connect();
    pass_and_save(1000);
    ASSERT_EQ(log_messages().size(), 1u);
    EXPECT_TRUE(told("It was saved as " + fallback("12.14.2026_10.00.00.xls").string()));

    log_value(0, "kept");
    disconnect();
    EXPECT_EQ(read_log(fallback("12.14.2026_10.00.00.xls")).row(0, 10)[1], "kept");
    EXPECT_EQ(log_messages().size(), 1u);
}

TEST_F(LogDestination, AFolderLostWhileTheLogIsOpenLosesNothing) {
    connect();
    log_value(0, "kept");
    block_folder(w.log_folder);
    disconnect();
    EXPECT_EQ(read_log(fallback("12.14.2026_10.00.00.xls")).row(0, 10)[1], "kept");
    EXPECT_TRUE(w.log.log_closed);
}

TEST_F(LogDestination, ALogNoPlaceCanTakeClosesStaysInMemoryAndIsSavedOnceAPlaceCanTakeIt) {
    connect();
    const auto named = location();
    log_value(0, "kept");
    block_folder(w.log_folder);
    block_folder(log_folder / "fallback");
    disconnect();

    ASSERT_EQ(log_messages().size(), 1u);
    EXPECT_TRUE(told("stays in memory and is saved again every minute"));
    EXPECT_TRUE(w.log.log_closed);
    EXPECT_EQ(w.log.excel_application, nullptr);

    pass_and_save(3 * 60'000);
    EXPECT_EQ(log_messages().size(), 1u) << "told once, not once a minute";
    unblock_folder(w.log_folder);
    pass_and_save(60'000);
    const auto book = read_log(named);
    EXPECT_EQ(book.row(0, 10)[1], "kept");
    EXPECT_EQ(book.row(0, 12), (XlsRow{"Connection Termination Timing"}));

    EXPECT_EQ(close_window(), 0);
    EXPECT_EQ(log_messages().size(), 1u) << "nothing is lost at exit";
}

TEST_F(LogDestination, ALogNoPlaceCanTakeAtExitIsToldLost) {
    w.polling.log_started = true;
    connect();
    block_folder(w.log_folder);
    block_folder(log_folder / "fallback");
    disconnect();
    connect();
    dialogs.shown.clear();

    EXPECT_EQ(close_window(), 0);
    ASSERT_EQ(log_messages().size(), 2u) << "the closed log and the open one";
    for (const std::string& message : log_messages()) {
        EXPECT_NE(message.find(" and is lost."), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace tarvik
