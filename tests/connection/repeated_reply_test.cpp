/*
 * Runs the polling window against a simulated meter that answers late, answers more than once or
 * answers with transaction identifier zero, and checks that no value ever lands under another
 * parameter's name. MeterWithItsOwnTiming reads new frames from socket.sent and queues a reply for
 * each read at every configured delay. Each queued reply is tagged with the connection count at
 * the time. play moves the virtual loop forward in 10 ms steps and delivers the replies that are
 * due, but only if no connect or close has happened since they were queued. The tests then compare
 * table cells, the log file and the status fields against the register numbers that numbered_reply
 * encodes.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "polling_fixture.h"
#include "support/logged_values.h"
#include "support/xls_read_back.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::Frame;

// play advances the loop by this much per step, so a reply due between two steps arrives at the
// next step, up to 9 ms late.
constexpr std::int64_t meter_step_ms = 10;
// Used as Combo1 list indices; numbered_reply answers them with 40001 + 6 = 40007 and 40001 + 8 =
// 40009, which is what the LateReplies test expects to see.
constexpr int system_voltage = 2;  // holding registers 0x0006 and 0x0007
constexpr int system_current = 3;  // holding registers 0x0008 and 0x0009

// The reply of a meter whose input register pair at offset o holds 30001 + o and whose holding
// register pair at offset o holds 40001 + o.
Frame numbered_reply(const Frame& request) {
    // Byte 7 is the Modbus function code: input-register reads (4) go to meter_reply, and any
    // other function is answered as a holding-register read.
    if (request[7] == 4) return testing::meter_reply(request);
    // Start address and register count are big-endian words at bytes 8-9 and 10-11 of the request.
    const int start = request[8] << 8 | request[9];
    const int count = request[10] << 8 | request[11];
    std::vector<std::uint8_t> data;
    // Each float takes one register pair, so a read of 2 registers at 6 yields the single value
    // 40001 + 6 = 40007.
    for (int offset = start; offset < start + count; offset += 2) {
        const std::vector<std::uint8_t> bytes = testing::float_bytes(40001.0F + offset);
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    return testing::answering(request, testing::read_reply(3, data));
}

// Bytes 0-1 hold the Modbus TCP transaction identifier; zeroing them imitates a meter that does
// not echo it.
Frame with_transaction_id_zero(Frame reply) {
    reply[0] = 0;
    reply[1] = 0;
    return reply;
}

// A meter that answers each read when and as often as the test says, on the connection the
// read came on: a reply due after a close or a connect is lost with its connection.
class MeterWithItsOwnTiming : public testing::PollingFixture {
  protected:
    // Every read sent from now on is answered at each of these delays after it came.
    void answer_after(std::vector<std::int64_t> delays_ms) { delays_ms_ = std::move(delays_ms); }
    void answer_with_transaction_id_zero() { zero_ids_ = true; }

    // The deadline is fixed before the loop starts, and the last deliver_due picks up replies due
    // exactly at it; play(1000) from t delivers at t, t+10, …, t+1000.
    void play(std::int64_t ms) {
        const std::int64_t end = loop.elapsed_ms() + ms;
        while (loop.elapsed_ms() < end) {
            deliver_due();
            loop.advance(meter_step_ms);
        }
        deliver_due();
    }

  private:
    struct Reply {
        Frame frame;
        int link;
    };

    // Changes with every connect and every close, so any reply queued before one of these no
    // longer matches and is dropped.
    int link() const { return socket.connects + socket.closes; }

    void take_new_requests() {
        while (answered < socket.sent.size()) {
            const Frame request = socket.sent[answered++];
            // Only 12-byte frames, the size of a Modbus TCP read request, get a reply; frames of
            // other sizes are consumed without one.
            if (request.size() != 12) continue;
            const Frame reply = zero_ids_ ? with_transaction_id_zero(numbered_reply(request))
                                          : numbered_reply(request);
            // Each delay queues its own copy, so {0, 300} answers one read twice, 300 ms apart.
            for (std::int64_t delay : delays_ms_) {
                due_.emplace(loop.elapsed_ms() + delay, Reply{reply, link()});
            }
        }
    }

    // A reply may bring on the next request at once; that one's replies are timed too.
    void deliver_due() {
        for (;;) {
            take_new_requests();
            const auto next = due_.begin();
            // The multimap keeps replies ordered by due time, and equal times keep their queueing
            // order.
            if (next == due_.end() || next->first > loop.elapsed_ms()) return;
            // Copied before erase, which invalidates the iterator.
            const Reply reply = next->second;
            due_.erase(next);
            // A reply from an earlier connection is dropped silently, just as a real socket would
            // lose it.
            if (reply.link == link()) socket.deliver(reply.frame);
        }
    }

    // By default each read is answered once, at once.
    std::vector<std::int64_t> delays_ms_{0};
    bool zero_ids_ = false;
    std::multimap<std::int64_t, Reply> due_;
};

struct Repetition {
    const char* name;
    std::vector<std::int64_t> delays_ms;
};

void PrintTo(const Repetition& repetition, std::ostream* out) {
    *out << repetition.name;
}

class RepeatedReplies : public MeterWithItsOwnTiming,
                        public ::testing::WithParamInterface<Repetition> {};

TEST_P(RepeatedReplies, NeverPutAValueUnderAnotherParametersNameOnScreenOrInTheLog) {
    answer_after(GetParam().delays_ms);
    connect_on(tab_read_only_3x);
    const std::filesystem::path log = w.excel_address.text();

    // Thirty virtual seconds cover several full scans, so a repeated reply gets many chances to
    // meet the next block's request.
    play(30'000);
    EXPECT_EQ(cells_reading_their_register(w.ListView1), 271U);
    EXPECT_FALSE(w.ipaddress_check_for_3x.visible()) << w.ipaddress_check_for_3x.text();
    // Clicking while connected disconnects, and wait_for_saves lets the log's closing save finish
    // before the file is read.
    w.cmdConnect.click();
    wait_for_saves();

    const testing::LoggedValues logged = testing::tab1_logged_values(testing::read_xls(log));
    // 5 × 271 = 1355: more than five full scans of tab 1 must have been logged.
    EXPECT_GT(logged.values, 5 * 271) << "several whole scans";
    EXPECT_EQ(logged.wrong, 0) << "of " << logged.values << " values";
    EXPECT_EQ(logged.failures, 0);
}

INSTANTIATE_TEST_SUITE_P(Meters, RepeatedReplies,
                         ::testing::Values(Repetition{"AtOnceAndAgain300msLater", {0, 300}},
                                           Repetition{"After200msAndAgainAfter400ms", {200, 400}}),
                         [](const auto& test) { return std::string(test.param.name); });

class LateReplies : public MeterWithItsOwnTiming {
  protected:
    void send_read_of(int parameter) {
        w.Combo1.set_list_index(parameter);
        w.SEND.click();
    }

    void open_setup_page() {
        select_tab(tab_read_write_4x);
        w.txtHost.set_text(meter_address);
    }
};

// Timeline: the voltage read at t0 is answered at t0+1000 and t0+2500; the current read, sent at
// t0+2460, is answered at t0+3460.
TEST_F(LateReplies, AReadAnsweredAgainLaterShowsTheNextParametersOwnValue) {
    answer_after({1000, 2500});
    open_setup_page();
    send_read_of(system_voltage);
    play(1000);
    ASSERT_EQ(w.enter_4x_value.text(), "40007");

    play(1460);
    send_read_of(system_current);
    // At t0+2560 the voltage's second reply (due at t0+2500) has arrived, but the current's reply
    // has not.
    play(100);
    EXPECT_EQ(w.enter_4x_value.text(), "") << "the voltage's second answer is not the current's";
    EXPECT_NE(w.transaction.text(), "Successful transaction");

    play(1000);
    EXPECT_EQ(w.enter_4x_value.text(), "40009");
    EXPECT_EQ(w.transaction.text(), "Successful transaction");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(LateReplies, ARepeatedPollReplyLeavesTheBlockAwaitedAwaited) {
    connect_on(tab_read_only_3x);
    const Frame block_1 = send_block_unanswered(1);
    socket.deliver(testing::meter_reply(block_1));
    const Frame block_2 = send_block_unanswered(2);
    // Checks that block 2 reads 40 input registers from address 40, so a block-1 reply cannot be
    // mistaken for it by its content alone.
    ASSERT_EQ(Frame(block_2.begin() + 2, block_2.end()), Frame({0, 0, 0, 6, 1, 4, 0, 40, 0, 40}));

    socket.deliver(testing::meter_reply(block_1));

    // Row 21 is the first row of block 2, and block 1's repeated reply must not fill it.
    EXPECT_EQ(w.ListView1.cell(21, 2), "");
    EXPECT_FALSE(w.ipaddress_check_for_3x.visible());
    EXPECT_TRUE(w.Timer4.enabled()) << "block 2 is still watched";
    socket.deliver(testing::meter_reply(block_2));
    // 30001 + 40 = 30041; row 1 still holds block 1's first value.
    EXPECT_EQ(w.ListView1.cell(21, 2), "30041");
    EXPECT_EQ(w.ListView1.cell(1, 2), "30001");
}

class ZeroIdMeter : public MeterWithItsOwnTiming {};

TEST_F(ZeroIdMeter, AMeterThatAnswersEveryRequestWithZeroKeepsWorking) {
    answer_with_transaction_id_zero();
    connect_on(tab_read_only_3x);
    play(10'000);
    EXPECT_EQ(cells_reading_their_register(w.ListView1), 271U);
    EXPECT_FALSE(w.ipaddress_check_for_3x.visible()) << w.ipaddress_check_for_3x.text();

    select_tab(tab_read_write_4x);
    w.Combo1.set_list_index(system_current);
    w.SEND.click();
    play(100);
    EXPECT_EQ(w.enter_4x_value.text(), "40009");
    EXPECT_EQ(w.transaction.text(), "Successful transaction");
}

// After an echoing meter has been polled and the cells cleared, a reconnect to another host whose
// meter answers with zero must still fill every cell.
TEST_F(ZeroIdMeter, IsTakenForOneOnANewConnectionAfterAMeterThatEchoes) {
    connect_on(tab_read_only_3x);
    play(2000);
    ASSERT_GT(cells_reading_their_register(w.ListView1), 0U);
    w.cmdConnect.click();
    for (const auto& [row, column] : value_cells(w.ListView1))
        w.ListView1.set_cell(row, column, "");

    answer_with_transaction_id_zero();
    w.txtHost.set_text("192.168.1.11");
    w.cmdConnect.click();
    play(10'000);
    EXPECT_EQ(cells_reading_their_register(w.ListView1), 271U);
    EXPECT_FALSE(w.ipaddress_check_for_3x.visible()) << w.ipaddress_check_for_3x.text();
}

}  // namespace
}  // namespace tarvik
