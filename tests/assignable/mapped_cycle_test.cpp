#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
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
            if (refuse_word_reads) {
                socket.deliver(answering(request, testing::exception_reply(3, 0x04)));
                return;
            }
            socket.deliver(answering(request, words_reply()));
            if (closes_after == ClosesAfter::every_reply) socket.close_from_meter();
        } else if (unnumbered(request) == mapped_read) {
            const Fate fate = fates.empty() ? Fate::answer : fates.front();
            if (!fates.empty()) fates.pop_front();
            meet_mapped_read(request, fate);
        } else {
            socket.deliver(testing::meter_reply(request));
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
    std::deque<Fate> fates;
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

}  // namespace
}  // namespace tarvik
