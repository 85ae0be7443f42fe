/*
 * Checks how monitoring copes when the meter answers the read of the twenty assignment words with
 * an exception, a malformed reply or nothing, while testing::meter_reply answers every other poll
 * as usual. The parameterised tests run each outcome. They check that tab 1 still fills and that a
 * failed read is repeated no faster than about once a second. They also check that repeats stop
 * after disconnect and that a fresh CONNECT polls again. The named tests check the status text and
 * the log rows an exception produces, and that no word read goes out on tabs that poll nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "polling_fixture.h"
#include "window/main_window.h"
#include "window/status_texts.h"

namespace tarvik {
namespace {

using testing::Frame;

// How the meter answers the assignment-word read.
enum class Answer { exception, malformed, none };

// Compared after testing::unnumbered, so a word read matches whatever its request number.
const Frame word_read = testing::read_request(3, 0x2200, 20);

// A meter that answers the assignment-word read its own way and every poll as usual.
class AssignmentWordRead : public testing::PollingFixture {
  protected:
    // Steps the loop 10 ms at a time and answers every new request at each step. A request equal
    // to word_read gets the chosen outcome; Answer::none falls through both branches, so that read
    // stays unanswered.
    void run_meter_answering_words(Answer answer, std::int64_t ms) {
        for (std::int64_t elapsed = 0; elapsed < ms; elapsed += 10) {
            while (answered < socket.sent.size()) {
                const Frame request = socket.sent[answered++];
                if (testing::unnumbered(request) != word_read) {
                    socket.deliver(testing::meter_reply(request));
                } else if (answer == Answer::exception) {
                    socket.deliver(testing::answering(request, testing::exception_reply(3, 2)));
                } else if (answer == Answer::malformed) {
                    // A read reply of ten zero bytes, where twenty words need forty, makes the
                    // malformed answer.
                    socket.deliver(
                        testing::answering(request, testing::read_reply(3, Frame(10, 0))));
                }
            }
            loop.advance(10);
        }
    }

    std::size_t word_reads() const {
        return static_cast<std::size_t>(std::ranges::count_if(
            socket.sent,
            [](const Frame& request) { return testing::unnumbered(request) == word_read; }));
    }
};

class WordReadOutcomes : public AssignmentWordRead, public ::testing::WithParamInterface<Answer> {};

TEST_P(WordReadOutcomes, MonitoringPollsTheTabWhateverTheWordsFate) {
    connect_on(tab_read_only_3x);
    run_meter_answering_words(GetParam(), 20000);

    EXPECT_EQ(cells_reading_their_register(w.ListView1), value_cells(w.ListView1).size());
    EXPECT_LE(word_reads(), 20U) << "a failed read is asked again at most about once a second";
}

TEST_P(WordReadOutcomes, AfterDisconnectAFailedReadIsNotAskedAgain) {
    connect_on(tab_read_only_3x);
    run_meter_answering_words(GetParam(), 2000);
    w.cmdConnect.click();
    // The 15 s after disconnect let any repeat already pending fall due before reads are counted,
    // and the next 10 s must add none.
    run_meter_answering_words(GetParam(), 15000);
    const std::size_t reads = word_reads();
    run_meter_answering_words(GetParam(), 10000);
    EXPECT_EQ(word_reads(), reads);
    EXPECT_FALSE(w.Timer5.enabled());
}

TEST_P(WordReadOutcomes, ASecondConnectPollsAgain) {
    connect_on(tab_read_only_3x);
    run_meter_answering_words(GetParam(), 2000);
    w.cmdConnect.click();
    run_meter_answering_words(GetParam(), 15000);
    // Clearing column 2 of rows 1 to 91 ensures that "30001" at row 1 was written after the second
    // CONNECT.
    for (int row = 1; row <= 91; ++row) w.ListView1.set_cell(row, 2, "");

    w.cmdConnect.click();
    run_meter_answering_words(GetParam(), 20000);
    EXPECT_EQ(w.ListView1.cell(1, 2), "30001");
}

INSTANTIATE_TEST_SUITE_P(Answers, WordReadOutcomes,
                         ::testing::Values(Answer::exception, Answer::malformed, Answer::none),
                         [](const auto& answer) {
                             switch (answer.param) {
                                 case Answer::exception:
                                     return "Exception";
                                 case Answer::malformed:
                                     return "Malformed";
                                 default:
                                     return "NoAnswer";
                             }
                         });

TEST_F(AssignmentWordRead, AnExceptionToTheWordReadShowsInTheStatusAndIsLoggedAsTheFirstBlock) {
    connect_on(tab_read_only_3x);
    // The log row is compared before and after; the exception must move it on by exactly 20.
    const double log_row = w.log.log_row;
    // At 60 ms only the first word read has gone out, which the ASSERT confirms.
    run_meter_answering_words(Answer::exception, 60);
    ASSERT_EQ(word_reads(), 1U);

    EXPECT_EQ(w.ipaddress_check_for_3x.text(), "Exception : 02 Illegal Data Address");
    EXPECT_EQ(w.log.log_row, log_row + 20) << "a row for each parameter of the first block";
}

TEST_F(AssignmentWordRead, NoWordReadGoesOutOnThePagesThatPollNothing) {
    connect_on(tab_read_only_3x);
    run_meter_answering_words(Answer::exception, 500);
    // Tabs are switched while connected. Each tab then gets 5 s of its own, and the count of word
    // reads must not grow on either.
    for (const int tab : {tab_read_write_4x, tab_user_assignable_mapping}) {
        select_tab(tab);
        const std::size_t reads = word_reads();
        run_meter_answering_words(Answer::exception, 5000);
        EXPECT_EQ(word_reads(), reads) << "tab " << tab;
    }
}

}  // namespace
}  // namespace tarvik
