/*
 * Checks how each measurement tab is split into poll blocks: which read-input-register requests go
 * out, in what order and with what spacing, and how the activity lamp responds. Expected block
 * lists are written out or built by `blocks_of_groups`. They are compared against frames captured
 * by `PollingFixture`, which answers every request at once in 10 ms steps of virtual time. Each
 * test first connects on a tab with `connect_on`, then runs the meter and inspects
 * `poll_requests()` or the window state.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "connection/poll_block_tables.h"
#include "polling_fixture.h"
#include "tables/measurement_tabs.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::Frame;
using testing::numbered;
using testing::read_request;

struct Block {
    int start;
    int registers;
};

// Builds groups of consecutive blocks, each group being `full_blocks` blocks of 40 registers plus
// one shorter tail taken in turn from `last_block_registers`, which therefore needs at least one
// entry per group start. For example, group 0 with 6 full blocks and tail 8 gives 0, 40, ..., 200
// and then {240, 8}, ending at 248 where the next group starts.
std::vector<Block> blocks_of_groups(std::initializer_list<int> group_starts, int full_blocks,
                                    std::initializer_list<int> last_block_registers) {
    std::vector<Block> blocks;
    auto last = last_block_registers.begin();
    for (int start : group_starts) {
        for (int k = 0; k < full_blocks; ++k) blocks.push_back({start + 40 * k, 40});
        blocks.push_back({start + 40 * full_blocks, *last++});
    }
    return blocks;
}

// The blocks of each measurement tab, in the order they are asked for.
std::vector<Block> expected_blocks(int tab) {
    switch (tab) {
        case tab_read_only_3x:
            return {{0, 40},   {40, 40},  {80, 12},  {100, 28}, {132, 4},  {140, 14}, {162, 40},
                    {202, 4},  {206, 16}, {224, 40}, {264, 40}, {304, 40}, {344, 40}, {384, 6},
                    {390, 40}, {430, 40}, {470, 40}, {510, 40}, {550, 18}};
        case tab_sag_swell: {
            std::vector<Block> blocks;
            for (int k = 0; k < 9; ++k) blocks.push_back({580 + 40 * k, 40});
            return blocks;
        }
        case tab_tod_zonewise:
            return blocks_of_groups({0, 248, 496}, 6, {8, 8, 8});
        case tab_tod_summary:
            return blocks_of_groups({2, 330, 658}, 8, {8, 8, 4});
        default:
            return {{0, 40},   {40, 40},  {80, 2},   {84, 8},   {100, 28}, {132, 4},  {140, 14},
                    {162, 40}, {202, 20}, {224, 40}, {264, 40}, {304, 24}, {328, 40}, {368, 40},
                    {408, 40}, {448, 40}, {488, 40}, {528, 40}, {580, 40}, {620, 20}, {640, 40},
                    {680, 40}, {720, 40}, {760, 40}, {800, 40}, {840, 40}, {880, 40}, {920, 20}};
    }
}

class PollBlocks : public testing::PollingFixture, public ::testing::WithParamInterface<int> {};

// Tab 7 is polled block by block when monitoring starts there before any tab is clicked.
TEST_P(PollBlocks, OneScanAsksForEveryBlockInOrderThenIdlesOneTickAndStartsAgain) {
    const int tab = GetParam();
    connect_on(tab);
    const std::vector<Block> blocks = expected_blocks(tab);
    // 150 ms per block plus six spare ticks leaves room for a full scan, the idle tick and the
    // first block of the next scan.
    run_meter(150 * static_cast<std::int64_t>(blocks.size() + 6));

    // One connection: its requests are numbered 1, 2, ... in the order they go out.
    const auto polls = poll_requests();
    ASSERT_GT(polls.size(), blocks.size() + 1);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // The expected transaction number is the frame's place among all frames sent plus one, so
        // frames that are not polls still use up numbers.
        EXPECT_EQ(polls[i].frame, numbered(read_request(4, blocks[i].start, blocks[i].registers),
                                           polls[i].index + 1))
            << "block " << i + 1;
    }
    // The request after the last block must be the first block again, which shows that the scan
    // wraps around.
    EXPECT_EQ(polls[blocks.size()].frame,
              numbered(read_request(4, blocks[0].start, blocks[0].registers),
                       polls[blocks.size()].index + 1));
    for (std::size_t i = 1; i < blocks.size(); ++i) {
        EXPECT_EQ(polls[i].at_ms - polls[i - 1].at_ms, 150) << "before block " << i + 1;
    }
    EXPECT_EQ(polls[blocks.size()].at_ms - polls[blocks.size() - 1].at_ms, 300)
        << "one idle tick ends the scan";
}

INSTANTIATE_TEST_SUITE_P(MeasurementTabs, PollBlocks,
                         ::testing::Values(tab_read_only_3x, tab_sag_swell, tab_tod_summary,
                                           tab_tod_zonewise, tab_user_assigned_register));

// Every value cell of each table is covered by exactly one block, and each block starts at the
// register shown in its first row.
TEST_F(PollBlocks, BlocksCoverEachValueCellOnceAtItsOwnRegister) {
    for (int tab : {tab_read_only_3x, tab_sag_swell, tab_tod_summary, tab_tod_zonewise,
                    tab_user_assigned_register}) {
        const ReportList& list = *measurement_list(w, tab);
        const PollBlockTable& table = *poll_block_table(tab);
        std::map<std::pair<int, int>, int> covered;
        for (const PollBlock& block : table.blocks) {
            // Each value takes two registers, so a block of n registers fills n/2 consecutive
            // rows. Its register cell, two columns left of the value, shows 30001 + offset + 2k;
            // for example, offset 0 and k = 1 give "30003".
            for (int k = 0; k < block.registers / 2; ++k) {
                const int row = block.first_row + k;
                ++covered[{row, block.value_column}];
                EXPECT_EQ(list.cell(row, block.value_column - 2),
                          std::to_string(30001 + block.start_offset + 2 * k))
                    << "tab " << tab << " row " << row << " column " << block.value_column;
            }
        }
        const auto cells = value_cells(list);
        // Equal sizes, plus a count of 1 for every value cell, mean the covered cells are exactly
        // the value cells. A cell that was never covered would be inserted with 0 and fail.
        EXPECT_EQ(covered.size(), cells.size()) << "tab " << tab;
        for (const auto& cell : cells) {
            EXPECT_EQ(covered[cell], 1) << "tab " << tab << " row " << cell.first;
        }
    }
}

TEST_F(PollBlocks, PollsReadInputRegistersEvenWithTheStartUpHoldingRegisterRequest) {
    // The test only means something if the start-up holding-register request is pending when the
    // connection is made.
    ASSERT_TRUE(w.transport.holding_register_request);
    connect_on(tab_user_assigned_register);
    run_meter(300);
    ASSERT_FALSE(poll_requests().empty());
    EXPECT_EQ(poll_requests().front().frame,
              numbered(read_request(4, 0, 40), poll_requests().front().index + 1));
}

TEST_F(PollBlocks, TheActivityLampAlternatesWithEachBlockOnTab1) {
    connect_on(tab_read_only_3x);
    run_meter(200);
    // The lamp state is sampled after 200 ms, part-way into the scan, so the next 150 ms tick
    // crosses exactly one block.
    const bool lit = w.polling.activity_lamp_on;
    run_meter(150);
    EXPECT_NE(w.polling.activity_lamp_on, lit);
    // The label is orange while the lamp is on and white while it is off.
    EXPECT_EQ(*w.Label3.back_color(),
              (w.polling.activity_lamp_on ? Rgb{255, 128, 0} : Rgb{255, 255, 255}));
    run_meter(150);
    EXPECT_EQ(w.polling.activity_lamp_on, lit);
}

TEST_F(PollBlocks, TheActivityLampStaysWhiteOnTab7) {
    connect_on(tab_user_assigned_register);
    for (int tick = 0; tick < 5; ++tick) {
        run_meter(150);
        EXPECT_FALSE(w.polling.activity_lamp_on);
    }
    // At least four polls must have gone out, so the lamp stayed off while blocks were really
    // being polled.
    ASSERT_GE(poll_requests().size(), 4U);
}

}  // namespace
}  // namespace tarvik
