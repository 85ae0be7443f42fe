/*
 * Decodes poll replies into the measurement tables and checks the result: a full scan of tab 1,
 * each measurement tab's own table, how floats are formatted in the second column group, one log
 * row per value written, and a reply that arrives in several socket segments and is reassembled.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "polling_fixture.h"
#include "tables/measurement_tabs.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::float_bytes;
using testing::Frame;
using testing::read_reply;

class ReplyDecoding : public testing::PollingFixture {};

TEST_F(ReplyDecoding, AfterOneScanEveryValueCellOfTab1ReadsItsRegisterNumber) {
    connect_on(tab_read_only_3x);
    run_meter(150 * 21);
    EXPECT_EQ(cells_reading_their_register(w.ListView1), 271U);
    EXPECT_FALSE(w.ipaddress_check_for_3x.visible());
}

TEST_F(ReplyDecoding, EachMeasurementTabFillsItsOwnTable) {
    for (int tab : {tab_sag_swell, tab_tod_summary, tab_tod_zonewise}) {
        connect_on(tab);
        ReportList& list = *measurement_list(w, tab);
        run_meter(150 * 30);
        // Every value cell of the tab's own list must hold its register number, not just some of
        // them.
        EXPECT_EQ(cells_reading_their_register(list), value_cells(list).size()) << "tab " << tab;
        w.cmdConnect.click();
    }
}

TEST_F(ReplyDecoding, ABlockInTheSecondColumnGroupFillsItsRowsThere) {
    connect_on(tab_read_only_3x);
    send_block_unanswered(9);
    std::vector<std::uint8_t> data;
    // Eight floats fill one block's rows 1-8 in column 6: NaN and infinity are shown as
    // 9999999999, and 1e-7 in exponent form.
    for (float value : {1.5F, -2.25F, 0.001F, 123456.7F, std::numeric_limits<float>::quiet_NaN(),
                        std::numeric_limits<float>::infinity(), 0.0F, 1e-7F}) {
        const auto bytes = float_bytes(value);
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    answer_last_sent(read_reply(4, data));

    const std::vector<std::string> shown{"1.5",        "-2.25",      "0.001", "123456.7",
                                         "9999999999", "9999999999", "0",     "1E-07"};
    for (int row = 1; row <= 8; ++row) {
        EXPECT_EQ(w.ListView1.cell(row, 6), shown[static_cast<std::size_t>(row - 1)]);
        EXPECT_EQ(w.ListView1.cell(row, 10), "") << "the third group is not polled yet";
    }
    EXPECT_EQ(w.ListView1.cell(9, 6), "");
    // Answering block 9 moves polling on to block 10.
    EXPECT_EQ(w.polling.poll_block_index, 10);
}

TEST_F(ReplyDecoding, EveryValueWrittenIsLogged) {
    connect_on(tab_read_only_3x);
    const Frame request = send_block_unanswered(2);
    const double rows_before = w.log.log_row;
    socket.deliver(testing::meter_reply(request));
    // Block 2 covers rows 21 to 40, which makes 20 values and so 20 log rows.
    EXPECT_EQ(w.log.log_row - rows_before, 20);
}

TEST_F(ReplyDecoding, AReplySplitAcrossSegmentsIsTakenWhole) {
    connect_on(tab_read_only_3x);
    const Frame reply = testing::meter_reply(send_block_unanswered(1));
    // 89 = 7 header bytes + function + byte count + 80 data bytes, which is 40 registers or 20
    // floats.
    ASSERT_EQ(reply.size(), 89U);
    for (auto [from, to] : {std::pair{0, 3}, {3, 7}, {7, 50}, {50, 88}}) {
        socket.deliver({reply.begin() + from, reply.begin() + to});
        EXPECT_EQ(w.ListView1.cell(1, 2), "");
        // Until the last byte is in, no cell is written and the transport keeps waiting for data.
        EXPECT_TRUE(w.transport.data_recieve);
    }
    socket.deliver({reply.begin() + 88, reply.end()});
    EXPECT_EQ(w.ListView1.cell(1, 2), "30001");
    // Row 20 reads register pair offset 38: 30001 + 38 = 30039.
    EXPECT_EQ(w.ListView1.cell(20, 2), "30039");
    EXPECT_FALSE(w.transport.data_recieve);
}

}  // namespace
}  // namespace tarvik
