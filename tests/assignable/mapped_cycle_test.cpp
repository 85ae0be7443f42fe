#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "assignable/mapping_rows.h"
#include "support/logged_scans.h"
#include "support/modbus_replies.h"
#include "support/window_fixture.h"
#include "support/xls_read_back.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::answering;
using testing::Frame;
using testing::unnumbered;
using testing::XlsBook;
using testing::XlsRow;

const Frame word_read{0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x01, 0x03, 0x22, 0x00, 0x00, 0x14};
const Frame mapped_read{0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x01, 0x04, 0x22, 0x00, 0x00, 0x28};

constexpr std::uint16_t volts1 = 0x0000;
constexpr std::uint16_t current1 = 0x0006;
constexpr std::uint16_t sag1_time = 0x0244;
constexpr std::uint16_t overcurrent30_date = 0x03AA;
// An odd offset, which no parameter has.
constexpr std::uint16_t unassigned = 0x0001;

// The value the meter reads for user assignable register p + 1: 1000.5 + p, as a table shows it.
std::string mapped_value_text(int p) {
    return std::to_string(1000 + p) + ".5";
}

// How the meter meets a mapped read.
enum class Fate { answer, drop, refuse_0b, refuse_04, answer_as_unit_7, close_connection };

// The replies after which the meter closes the connection, as some meters and gateways do.
enum class ClosesAfter { nothing, values, every_reply };

// Tab 7 in mapped mode, entered by its tab after tab 1 with the meter's address typed at
// start-up, and a scripted meter whose assignment words the test sets.
class MappedCycle : public testing::WindowFixture {
  protected:
    static constexpr const char* meter_address = "192.168.1.10";

    MappedCycle() {
        w.txtHost.set_text(meter_address);
        w.SSTab1.set_tab(tab_read_only_3x);
        w.SSTab1.set_tab(tab_user_assigned_register);
    }

    // Plays the meter for `ms`: each request is met as soon as it is sent.
    void run_meter(std::int64_t ms) {
        for (std::int64_t elapsed = 0; elapsed < ms; elapsed += 10) {
            while (answered < socket.sent.size()) meet(socket.sent[answered++]);
            loop.advance(10);
        }
    }

    // Plays the meter until a relay has written tab 7's last value cell (a request lost before
    // may first have to time out).
    void run_meter_to_relay() {
        w.ListView6.set_cell(150, 10, "");
        for (int step = 0; step < 2000 && w.ListView6.cell(150, 10).empty(); ++step) {
            run_meter(10);
        }
        ASSERT_FALSE(w.ListView6.cell(150, 10).empty()) << "no relay";
    }

    // Plays the meter until the status line shows, at most `ms`.
    void run_meter_until_status_shown(std::int64_t ms) {
        for (std::int64_t elapsed = 0; elapsed < ms && !w.ipaddress_check_for_3x.visible();
             elapsed += 10) {
            run_meter(10);
        }
    }

    void meet(const Frame& request) {
        if (!meter_present) return;
        if (unnumbered(request) == word_read) {
            const Fate fate = refuse_word_reads ? Fate::refuse_04 : next_fate(word_read_fates);
            meet_word_read(request, fate);
        } else if (unnumbered(request) == mapped_read) {
            meet_mapped_read(request, next_fate(fates));
        } else {
            socket.deliver(testing::meter_reply(request));
        }
    }

    static Fate next_fate(std::deque<Fate>& queued) {
        if (queued.empty()) return Fate::answer;
        const Fate fate = queued.front();
        queued.pop_front();
        return fate;
    }

    void meet_word_read(const Frame& request, Fate fate) {
        switch (fate) {
            case Fate::answer:
                socket.deliver(answering(request, words_reply()));
                if (closes_after == ClosesAfter::every_reply) socket.close_from_meter();
                break;
            case Fate::refuse_04:
                socket.deliver(answering(request, testing::exception_reply(3, 0x04)));
                break;
            case Fate::close_connection:
                socket.close_from_meter();
                break;
            case Fate::drop:
                break;
            default:
                ADD_FAILURE() << "a word read is not met that way here";
                break;
        }
    }

    void meet_mapped_read(const Frame& request, Fate fate) {
        switch (fate) {
            case Fate::answer:
                socket.deliver(answering(request, values_reply()));
                if (closes_after != ClosesAfter::nothing) socket.close_from_meter();
                break;
            case Fate::drop:
                break;
            case Fate::refuse_0b:
                socket.deliver(answering(request, testing::exception_reply(4, 0x0B)));
                break;
            case Fate::refuse_04:
                socket.deliver(answering(request, testing::exception_reply(4, 0x04)));
                break;
            case Fate::answer_as_unit_7: {
                Frame reply = answering(request, values_reply());
                reply[6] = 7;
                socket.deliver(reply);
                break;
            }
            case Fate::close_connection:
                socket.close_from_meter();
                break;
        }
    }

    Frame words_reply() const {
        std::vector<std::uint8_t> data;
        for (const std::uint16_t word : words) {
            data.push_back(static_cast<std::uint8_t>(word >> 8));
            data.push_back(static_cast<std::uint8_t>(word & 0xFF));
        }
        return testing::read_reply(3, data);
    }

    static Frame values_reply() {
        std::vector<std::uint8_t> data;
        for (int p = 0; p < 20; ++p) {
            const auto bytes = testing::float_bytes(1000.5F + static_cast<float>(p));
            data.insert(data.end(), bytes.begin(), bytes.end());
        }
        return testing::read_reply(4, data);
    }

    // Where `frame` stands among the requests sent.
    std::vector<std::size_t> requests_equal_to(const Frame& frame) const {
        std::vector<std::size_t> at;
        for (std::size_t k = 0; k < socket.sent.size(); ++k) {
            if (unnumbered(socket.sent[k]) == frame) at.push_back(k);
        }
        return at;
    }

    std::vector<std::uint16_t> words = std::vector<std::uint16_t>(20, unassigned);
    // How the coming mapped reads and word reads are met; each is answered once its queue is
    // empty.
    std::deque<Fate> fates;
    std::deque<Fate> word_read_fates;
    ClosesAfter closes_after = ClosesAfter::nothing;
    bool refuse_word_reads = false;
    bool meter_present = true;
    std::size_t answered = 0;
};

// Four registers carry three parameters; the lowest-numbered of two carries the duplicate.
class AssignedMappedCycle : public MappedCycle {
  protected:
    AssignedMappedCycle() {
        words[2] = sag1_time;
        words[5] = overcurrent30_date;
        words[9] = volts1;
        words[12] = sag1_time;
    }

    // The labels a relay logs values under, in its order.
    const std::vector<std::string> assigned_labels{"Volts1", "Sag1 min/hr",
                                                   "Overcurrent30 dd/mm/yy"};
};

struct FailedRead {
    const char* name;
    Fate fate;
    const char* status;
    const char* logged;
};

void PrintTo(const FailedRead& read, std::ostream* out) {
    *out << read.name;
}

class FailedMappedRead : public AssignedMappedCycle,
                         public ::testing::WithParamInterface<FailedRead> {};

TEST_P(FailedMappedRead, IsShownAndLoggedUnderTheParametersTheWordsAssign) {
    w.cmdConnect.click();
    run_meter_to_relay();
    fates.push_back(GetParam().fate);
    run_meter_until_status_shown(14000);
    EXPECT_EQ(w.ipaddress_check_for_3x.text(), GetParam().status);
    run_meter_to_relay();
    EXPECT_EQ(w.ListView6.cell(1, 2), mapped_value_text(9)) << "the cycle goes on";

    const XlsBook book = testing::disconnect_and_read_log(w);
    const auto scans = testing::scans_reading(book, GetParam().logged);
    ASSERT_EQ(scans.size(), 1U);
    EXPECT_EQ(scans[0], assigned_labels);
    int first = 0;
    for (int row = 1; row <= book.sheets[0].rows && first == 0; ++row) {
        if (book.row(0, row)[1] == GetParam().logged) first = row;
    }
    EXPECT_EQ(book.row(0, first - 1), (XlsRow{"Parameter ", "Value", "Date", "Time"}))
        << "the failed scan has its header";
    EXPECT_FALSE(book.row(0, first)[2].empty()) << "the date on the scan's first parameter";
}

INSTANTIATE_TEST_SUITE_P(
    Fates, FailedMappedRead,
    ::testing::Values(
        FailedRead{"NoReply", Fate::drop, "        DEVICE DISCONNECTED", "TIMEOUT ENCOUNTERED"},
        FailedRead{"MeterClosesTheConnection", Fate::close_connection,
                   "        DEVICE DISCONNECTED", "DEVICE DISCONNECTED"},
        FailedRead{"InvalidReply", Fate::answer_as_unit_7, "        INVALID REPLY FROM DEVICE",
                   "INVALID REPLY FROM DEVICE"},
        FailedRead{"RefusedWithAnUnnamedCode", Fate::refuse_0b, "Exception : 0B", "Exception : 0B"},
        FailedRead{"RefusedByAFailingMeter", Fate::refuse_04,
                   "Exception : 04 Slave Device Failure ", "Exception : 04 Slave Device Failure"}),
    [](const auto& test) { return std::string(test.param.name); });

struct LostMeter {
    const char* name;
    bool sends_fail;  // the socket refuses to send; otherwise the meter answers nothing
    const char* logged;
};

void PrintTo(const LostMeter& lost, std::ostream* out) {
    *out << lost.name;
}

class VanishedMeter : public AssignedMappedCycle,
                      public ::testing::WithParamInterface<LostMeter> {};

TEST_P(VanishedMeter, EachFailedCycleIsLoggedUnderTheSameParameters) {
    w.cmdConnect.click();
    run_meter_to_relay();
    meter_present = false;
    socket.fail_sends = GetParam().sends_fail;
    run_meter(60000);
    meter_present = true;
    socket.fail_sends = false;
    run_meter_to_relay();

    const XlsBook book = testing::disconnect_and_read_log(w);
    const auto scans = testing::scans_reading(book, GetParam().logged);
    EXPECT_GE(scans.size(), 3U) << "several cycles failed";
    for (const auto& scan : scans) EXPECT_EQ(scan, assigned_labels);
}

INSTANTIATE_TEST_SUITE_P(Ways, VanishedMeter,
                         ::testing::Values(LostMeter{"Silent", false, "TIMEOUT ENCOUNTERED"},
                                           LostMeter{"Unreachable", true, "DEVICE DISCONNECTED"}),
                         [](const auto& test) { return std::string(test.param.name); });

// Each cycle that finds the meter refusing its connect is one failure; the ticks in between,
// held off until the next connect, log nothing.
TEST_F(AssignedMappedCycle, WhileTheMeterRefusesEachRefusedConnectIsOneFailure) {
    w.cmdConnect.click();
    run_meter_to_relay();
    run_meter(200);
    socket.close_from_meter();
    const int connects = socket.connects;
    for (int step = 0; step < 1000; ++step) {
        // Told after the handler that issued it.
        if (socket.connected) socket.refuse_connection();
        loop.advance(10);
    }
    const int refused = socket.connects - connects;
    ASSERT_GE(refused, 4);
    EXPECT_EQ(w.ipaddress_check_for_3x.text(), "        DEVICE DISCONNECTED");
    answered = socket.sent.size();
    run_meter_to_relay();

    const XlsBook book = testing::disconnect_and_read_log(w);
    const auto failures = testing::scans_reading(book, "DEVICE DISCONNECTED");
    EXPECT_EQ(failures.size(), static_cast<std::size_t>(refused));
    for (const auto& scan : failures) EXPECT_EQ(scan, assigned_labels);
}

class MeterThatCloses : public AssignedMappedCycle,
                        public ::testing::WithParamInterface<ClosesAfter> {};

// Each request goes out on a connection of its own; the words read on one place the values read
// on the next.
TEST_P(MeterThatCloses, ShowsAndLogsEveryCycleWithoutAFailureRow) {
    closes_after = GetParam();
    w.cmdConnect.click();
    constexpr int seconds = 10;
    run_meter(seconds * 1000);

    // Registers 10, 3 and 6 carry them.
    EXPECT_EQ(w.ListView6.cell(1, 2), "1009.5") << "Volts1";
    EXPECT_EQ(w.ListView6.cell(121, 6), "1002.5") << "Sag1 min/hr";
    const XlsBook book = testing::disconnect_and_read_log(w);
    const int cycles = testing::rows_reading(book, "Volts1", "1009.5");
    EXPECT_GE(cycles, seconds / 2) << "at least one cycle every 2 s";
    EXPECT_EQ(testing::rows_reading(book, "Sag1 min/hr", "1002.5"), cycles);
    EXPECT_EQ(testing::rows_reading(book, "Overcurrent30 dd/mm/yy", "1005.5"), cycles);
    for (const char* failure : {"DEVICE DISCONNECTED", "TIMEOUT ENCOUNTERED"}) {
        EXPECT_TRUE(testing::scans_reading(book, failure).empty()) << failure;
    }
}

INSTANTIATE_TEST_SUITE_P(Meters, MeterThatCloses,
                         ::testing::Values(ClosesAfter::values, ClosesAfter::every_reply),
                         [](const auto& test) {
                             return test.param == ClosesAfter::values ? "AfterTheValues"
                                                                      : "AfterEveryReply";
                         });

// A word read the meter does not answer is logged under the words last read from that meter;
// the words of the meter the address named before name nothing.
TEST_F(AssignedMappedCycle, AFailedWordReadIsLoggedUnderTheWordsOfItsOwnMeterOnly) {
    for (const char* address : {meter_address, "192.168.1.11"}) {
        SCOPED_TRACE(address);
        meter_present = true;
        w.cmdConnect.click();
        run_meter_to_relay();
        testing::disconnect_and_read_log(w);
        // The next log gets a name of its own.
        loop.advance(1000);
        w.txtHost.set_text(address);
        meter_present = false;
        w.cmdConnect.click();
        run_meter(15000);

        const XlsBook book = testing::disconnect_and_read_log(w);
        const auto scans = testing::scans_reading(book, "TIMEOUT ENCOUNTERED");
        if (address == meter_address) {
            ASSERT_EQ(scans.size(), 1U);
            EXPECT_EQ(scans[0], assigned_labels);
        } else {
            EXPECT_TRUE(scans.empty());
        }
        w.txtHost.set_text(meter_address);
    }
}

TEST_F(AssignedMappedCycle, AFailedWordReadIsNotAskedAgainOnceTab7IsLeft) {
    w.cmdConnect.click();
    run_meter_to_relay();
    refuse_word_reads = true;
    run_meter_until_status_shown(3000);
    ASSERT_EQ(w.ipaddress_check_for_3x.text(), "Exception : 04 Slave Device Failure ");
    const std::size_t left = socket.sent.size();

    w.SSTab1.set_tab(tab_read_only_3x);
    run_meter(3000);
    ASSERT_GT(socket.sent.size(), left + 10) << "tab 1 polls";
    const std::vector<std::size_t> word_reads = requests_equal_to(word_read);
    EXPECT_LT(word_reads.back(), left);
}

TEST_F(MappedCycle, WithoutConnectTheWordsAreReadBeforeAnyValueIsShown) {
    words[0] = sag1_time;
    run_meter(3000);

    ASSERT_FALSE(socket.sent.empty());
    EXPECT_EQ(unnumbered(socket.sent.front()), word_read);
    EXPECT_EQ(w.ListView6.cell(1, 1), "Volts1");
    EXPECT_EQ(w.ListView6.cell(1, 2), "-");
    EXPECT_EQ(w.ListView6.cell(121, 5), "Sag1 min/hr");
    EXPECT_EQ(w.ListView6.cell(121, 6), mapped_value_text(0));
}

// Without CONNECT the cycle stops after one relay, so a value placed by outdated words would
// stay.
TEST_F(MappedCycle, EnteringTab7ReadsTheWordsAgainThoughReadOnThisConnection) {
    words[0] = volts1;
    w.SSTab1.set_tab(tab_user_assignable_mapping);
    w.read.click();
    run_meter(200);
    ASSERT_EQ(row_selector(w, 1).text(), "Volts 1 - 0x0000");
    // Another Modbus master assigns Current1 to register 1.
    words[0] = current1;

    w.SSTab1.set_tab(tab_read_only_3x);
    w.SSTab1.set_tab(tab_user_assigned_register);
    const std::size_t entered = socket.sent.size();
    while (socket.sent.size() == entered && loop.elapsed_ms() < 10000) loop.advance(10);

    ASSERT_GT(socket.sent.size(), entered);
    EXPECT_EQ(unnumbered(socket.sent[entered]), word_read);
    EXPECT_EQ(w.ListView6.cell(1, 2), "") << "no value before the words are in";
    answered = entered;
    run_meter(3000);
    EXPECT_EQ(w.ListView6.cell(1, 2), "-") << "Volts1";
    EXPECT_EQ(w.ListView6.cell(4, 1), "Current1");
    EXPECT_EQ(w.ListView6.cell(4, 2), mapped_value_text(0));
}

TEST_F(MappedCycle, AfterAFailedMappedReadTheWordsAreReadAgainBeforeTheValues) {
    words[0] = current1;
    w.cmdConnect.click();
    run_meter_to_relay();
    fates.push_back(Fate::drop);
    run_meter(1000);
    const std::size_t dropped = requests_equal_to(mapped_read).back();
    run_meter(15000);

    ASSERT_GT(socket.sent.size(), dropped + 2);
    EXPECT_EQ(unnumbered(socket.sent[dropped + 1]), word_read);
    EXPECT_EQ(unnumbered(socket.sent[dropped + 2]), mapped_read);
}

TEST_F(MappedCycle, AssignmentsWrittenOnTab3AreReadBeforeTab7ShowsAValue) {
    words[0] = sag1_time;
    w.cmdConnect.click();
    run_meter_to_relay();
    ASSERT_EQ(w.ListView6.cell(121, 6), mapped_value_text(0));

    w.SSTab1.set_tab(tab_user_assignable_mapping);
    row_check_box(w, 1).set_value(1);
    row_selector(w, 1).set_list_index(3);
    row_check_box(w, 2).set_value(1);
    row_selector(w, 2).set_list_index(0);
    w.write.click();
    ASSERT_EQ(socket.sent.back()[7], 0x10);
    socket.deliver(
        answering(socket.sent.back(), testing::modbus_frame({0x10, 0x22, 0x00, 0x00, 0x02})));
    answered = socket.sent.size();
    words[0] = current1;
    words[1] = volts1;

    w.SSTab1.set_tab(tab_read_only_3x);
    w.SSTab1.set_tab(tab_user_assigned_register);
    const std::size_t entered = socket.sent.size();
    run_meter(3000);

    ASSERT_GT(socket.sent.size(), entered);
    EXPECT_EQ(unnumbered(socket.sent[entered]), word_read);
    EXPECT_EQ(w.ListView6.cell(121, 6), "-");
    EXPECT_EQ(w.ListView6.cell(4, 1), "Current1");
    EXPECT_EQ(w.ListView6.cell(4, 2), mapped_value_text(0));
    EXPECT_EQ(w.ListView6.cell(1, 2), mapped_value_text(1));
}

// The words another master may write while the program is not connected: register 10 carries
// Volts1 before, Current1 after, when register 1 carries Volts1.
class ReassignedMeter : public MappedCycle {
  protected:
    ReassignedMeter() { words[9] = volts1; }

    void reassign() {
        words[9] = current1;
        words[0] = volts1;
    }

    // Every value shown and logged since the reassignment reads the register that carries its
    // parameter now; the log holds `rows_before` rows of each parameter read before it.
    void expect_values_placed_by_the_new_words(int rows_before = 0) {
        EXPECT_EQ(w.ListView6.cell(1, 2), mapped_value_text(0)) << "Volts1";
        EXPECT_EQ(w.ListView6.cell(4, 2), mapped_value_text(9)) << "Current1";
        const XlsBook book = testing::disconnect_and_read_log(w);
        EXPECT_EQ(testing::rows_reading(book, "Volts1", mapped_value_text(9)), rows_before);
        EXPECT_EQ(testing::rows_reading(book, "Current1", "-"), rows_before);
        EXPECT_GE(testing::rows_reading(book, "Volts1", mapped_value_text(0)), 1);
        EXPECT_EQ(testing::rows_reading(book, "Current1", mapped_value_text(9)),
                  testing::rows_reading(book, "Volts1", mapped_value_text(0)));
    }

    // Plays the meter until it has answered a word read, and no further.
    void run_meter_until_words_answered() {
        const std::size_t before = requests_equal_to(word_read).size();
        for (int step = 0; step < 1000 && requests_equal_to(word_read).size() == before; ++step) {
            run_meter(10);
        }
        ASSERT_GT(requests_equal_to(word_read).size(), before) << "no word read";
        while (answered < socket.sent.size()) meet(socket.sent[answered++]);
    }
};

class FirstWordReadAfterConnectFails : public ReassignedMeter,
                                       public ::testing::WithParamInterface<Fate> {};

// The words read after DISCONNECT are outdated by the next CONNECT; its first word read fails.
TEST_P(FirstWordReadAfterConnectFails, NoValueIsPlacedByTheWordsReadBeforeConnect) {
    w.cmdConnect.click();
    run_meter_to_relay();
    testing::disconnect_and_read_log(w);
    run_meter(3000);
    ASSERT_FALSE(requests_equal_to(word_read).empty());
    reassign();

    word_read_fates.push_back(GetParam());
    w.cmdConnect.click();
    run_meter(20000);

    ASSERT_TRUE(word_read_fates.empty()) << "the word read went out";
    expect_values_placed_by_the_new_words();
}

INSTANTIATE_TEST_SUITE_P(Fates, FirstWordReadAfterConnectFails,
                         ::testing::Values(Fate::close_connection, Fate::refuse_04, Fate::drop),
                         [](const auto& test) {
                             switch (test.param) {
                                 case Fate::close_connection:
                                     return "ClosedUnanswered";
                                 case Fate::refuse_04:
                                     return "RefusedWithException04";
                                 default:
                                     return "NeverAnswered";
                             }
                         });

// Before CONNECT, tab 7 entered by its tab reads the words, then its values at the tick half a
// second after the one that asked for them; CONNECT comes just before that tick.
TEST_F(ReassignedMeter, WordsReadJustBeforeConnectPlaceNoValueAfterIt) {
    run_meter_until_words_answered();
    ASSERT_TRUE(requests_equal_to(mapped_read).empty());
    reassign();
    loop.advance(400);
    w.cmdConnect.click();
    run_meter(3000);

    expect_values_placed_by_the_new_words();
}

// How the connection bar names the meter anew: an edit of the port goes on monitoring, one of
// the address stops it until CONNECT, which starts a log of its own. The log holds
// `rows_before` rows of each parameter read before the edit.
struct Renaming {
    const char* name;
    std::function<void(MainWindow&)> edit;
    bool connects_again;
    int rows_before;
};

void PrintTo(const Renaming& renaming, std::ostream* out) {
    *out << renaming.name;
}

class RenamedRightAfterAWordRead : public ReassignedMeter,
                                   public ::testing::WithParamInterface<Renaming> {};

TEST_P(RenamedRightAfterAWordRead, LeavesNoWordsToPlaceTheNextValues) {
    w.cmdConnect.click();
    run_meter_to_relay();
    run_meter_until_words_answered();
    reassign();
    GetParam().edit(w);
    if (GetParam().connects_again) {
        // The log of the next CONNECT gets a name of its own.
        loop.advance(1000);
        w.cmdConnect.click();
    }
    run_meter(3000);

    expect_values_placed_by_the_new_words(GetParam().rows_before);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, RenamedRightAfterAWordRead,
    ::testing::Values(
        Renaming{"Port", [](MainWindow& main) { main.txtPort.set_text("503"); }, false, 1},
        Renaming{"Address", [](MainWindow& main) { main.txtHost.set_text("192.168.1.11"); }, true,
                 0}),
    [](const auto& test) { return std::string(test.param.name); });

struct RetryMoment {
    const char* name;
    bool connected;
};

void PrintTo(const RetryMoment& moment, std::ostream* out) {
    *out << moment.name;
}

class FailedWordReadRetry : public MappedCycle,
                            public ::testing::WithParamInterface<RetryMoment> {};

TEST_P(FailedWordReadRetry, IsAskedOnceASecondBeforeConnectAsAfter) {
    refuse_word_reads = true;
    if (GetParam().connected) w.cmdConnect.click();
    run_meter(2000);
    const std::size_t before = requests_equal_to(word_read).size();
    ASSERT_GE(before, 1U);

    run_meter(10000);
    const std::size_t retries = requests_equal_to(word_read).size() - before;
    EXPECT_GE(retries, 9U);
    EXPECT_LE(retries, 11U);
    EXPECT_TRUE(requests_equal_to(mapped_read).empty()) << "no values without words";
}

INSTANTIATE_TEST_SUITE_P(Moments, FailedWordReadRetry,
                         ::testing::Values(RetryMoment{"BeforeConnect", false},
                                           RetryMoment{"AfterConnect", true}),
                         [](const auto& test) { return std::string(test.param.name); });

// A meter that closes the connection after every reply and leaves every tenth request
// unanswered: each lost request is one failure scan, and the cycle after it goes on at the
// mapped tick's pace, its mapped read going out at the first tick after the words are in.
TEST_F(AssignedMappedCycle, AgainstAMeterThatClosesAndLosesRequestsEachLostRequestIsOneFailure) {
    constexpr std::int64_t watchdog_ms = 13000;
    constexpr std::int64_t losing_ms = 300000;
    closes_after = ClosesAfter::every_reply;
    std::vector<std::int64_t> lost_at;
    std::vector<std::int64_t> mapped_reads_at;
    w.cmdConnect.click();
    std::size_t met = 0;
    // The last requests lost have failed by the end.
    for (std::int64_t elapsed = 0; elapsed < losing_ms + 2 * watchdog_ms; elapsed += 10) {
        while (answered < socket.sent.size()) {
            const Frame request = socket.sent[answered++];
            if (unnumbered(request) == mapped_read) mapped_reads_at.push_back(elapsed);
            if (++met % 10 == 0 && elapsed < losing_ms) {
                (unnumbered(request) == word_read ? word_read_fates : fates).push_back(Fate::drop);
                lost_at.push_back(elapsed);
            }
            meet(request);
        }
        loop.advance(10);
    }
    ASSERT_GE(lost_at.size(), 10U);
    for (const std::int64_t at : lost_at) {
        const std::int64_t failed_at = at + watchdog_ms;
        const auto next = std::ranges::upper_bound(mapped_reads_at, failed_at);
        ASSERT_NE(next, mapped_reads_at.end());
        EXPECT_LE(*next - failed_at, 500) << "lost at " << at << " ms";
    }

    const XlsBook book = testing::disconnect_and_read_log(w);
    const auto timeouts = testing::scans_reading(book, "TIMEOUT ENCOUNTERED");
    EXPECT_EQ(timeouts.size(), lost_at.size());
    for (const auto& scan : timeouts) EXPECT_EQ(scan, assigned_labels);
    EXPECT_TRUE(testing::scans_reading(book, "DEVICE DISCONNECTED").empty());
    const int cycles = testing::rows_reading(book, "Volts1", "1009.5");
    EXPECT_GE(cycles, 100);
    EXPECT_EQ(testing::rows_reading(book, "Sag1 min/hr", "1002.5"), cycles);
    EXPECT_EQ(testing::rows_reading(book, "Overcurrent30 dd/mm/yy", "1005.5"), cycles);
}

}  // namespace
}  // namespace tarvik
