/*
 * Holds the constant scan plans of the five measurement tabs. Each plan is a list of poll blocks
 * and a list of steps, worked through in order. A block reads input registers from an offset into
 * one column of the tab's table. A step runs a range of blocks, flashes or toggles the activity
 * lamp, or ends the scan. poll_block_table hands out a tab's plan, or nullptr for a tab without
 * one.
 */
#include "connection/poll_block_tables.h"

#include <array>

#include "window/main_window.h"

namespace tarvik {

namespace {

// first and last are 1-based block numbers, both included; flash, toggle and wrap carry no range.
constexpr PollStep blocks(int first, int last) {
    return {PollStepKind::blocks, first, last};
}
constexpr PollStep flash{PollStepKind::flash};
constexpr PollStep toggle{PollStepKind::toggle};
constexpr PollStep wrap{PollStepKind::wrap};

// Tab 1 follows the gaps in the meter's register map.
constexpr std::array<PollBlock, 19> read_only_3x_blocks{{
    {2, 1, 0, 40},     {2, 21, 40, 40},   {2, 41, 80, 12},   {2, 47, 100, 28},  {2, 61, 132, 4},
    {2, 63, 140, 14},  {2, 70, 162, 40},  {2, 90, 202, 4},   {6, 1, 206, 16},   {6, 9, 224, 40},
    {6, 29, 264, 40},  {6, 49, 304, 40},  {6, 69, 344, 40},  {6, 89, 384, 6},   {10, 1, 390, 40},
    {10, 21, 430, 40}, {10, 41, 470, 40}, {10, 61, 510, 40}, {10, 81, 550, 18},
}};
// In every plan the block ranges run from 1 to the block count with no gap or overlap, and one
// wrap ends the list. Adding a block means growing the last range as well as the array.
constexpr std::array read_only_3x_steps{
    blocks(1, 4),   flash,  blocks(5, 8),   toggle, blocks(9, 12), toggle, blocks(13, 14), toggle,
    blocks(15, 16), toggle, blocks(17, 19), wrap,   toggle,
};

// Nine blocks of 40 registers at back-to-back offsets from 580. Each gives 20 values, so every
// column fills rows 1 to 60 from three blocks.
constexpr std::array<PollBlock, 9> sag_swell_blocks{{
    {2, 1, 580, 40},
    {2, 21, 620, 40},
    {2, 41, 660, 40},
    {6, 1, 700, 40},
    {6, 21, 740, 40},
    {6, 41, 780, 40},
    {10, 1, 820, 40},
    {10, 21, 860, 40},
    {10, 41, 900, 40},
}};
constexpr std::array sag_swell_steps{
    blocks(1, 3), flash, blocks(4, 6), toggle, blocks(7, 9), wrap,
};

// Each column takes six full blocks and an 8-register tail. {2, 121, 240, 8} gives 4 values for
// rows 121 to 124, and the next block starts at 240 + 8 = 248.
constexpr std::array<PollBlock, 21> tod_zonewise_blocks{{
    {2, 1, 0, 40},     {2, 21, 40, 40},   {2, 41, 80, 40},   {2, 61, 120, 40},  {2, 81, 160, 40},
    {2, 101, 200, 40}, {2, 121, 240, 8},  {6, 1, 248, 40},   {6, 21, 288, 40},  {6, 41, 328, 40},
    {6, 61, 368, 40},  {6, 81, 408, 40},  {6, 101, 448, 40}, {6, 121, 488, 8},  {10, 1, 496, 40},
    {10, 21, 536, 40}, {10, 41, 576, 40}, {10, 61, 616, 40}, {10, 81, 656, 40}, {10, 101, 696, 40},
    {10, 121, 736, 8},
}};
constexpr std::array tod_zonewise_steps{
    blocks(1, 4),   flash,  blocks(5, 7),   toggle, blocks(8, 12), toggle, blocks(13, 14), toggle,
    blocks(15, 17), toggle, blocks(18, 21), toggle, wrap,
};

// The scan starts at offset 2, not 0. {2, 161, 322, 8} fills rows 161 to 164, and column 6 goes on
// at 322 + 8 = 330. The last block, of 4 registers, fills only rows 161 and 162 of column 10.
constexpr std::array<PollBlock, 27> tod_summary_blocks{{
    {2, 1, 2, 40},      {2, 21, 42, 40},    {2, 41, 82, 40},   {2, 61, 122, 40},
    {2, 81, 162, 40},   {2, 101, 202, 40},  {2, 121, 242, 40}, {2, 141, 282, 40},
    {2, 161, 322, 8},   {6, 1, 330, 40},    {6, 21, 370, 40},  {6, 41, 410, 40},
    {6, 61, 450, 40},   {6, 81, 490, 40},   {6, 101, 530, 40}, {6, 121, 570, 40},
    {6, 141, 610, 40},  {6, 161, 650, 8},   {10, 1, 658, 40},  {10, 21, 698, 40},
    {10, 41, 738, 40},  {10, 61, 778, 40},  {10, 81, 818, 40}, {10, 101, 858, 40},
    {10, 121, 898, 40}, {10, 141, 938, 40}, {10, 161, 978, 4},
}};
constexpr std::array tod_summary_steps{
    blocks(1, 4),   flash,  blocks(5, 8),   toggle, blocks(9, 12), toggle, blocks(13, 14), toggle,
    blocks(15, 16), toggle, blocks(17, 27), toggle, wrap,
};

// Tab 7 lists the assignable parameters, with the gaps of their register map.
constexpr std::array<PollBlock, 28> user_assigned_register_blocks{{
    {2, 1, 0, 40},     {2, 21, 40, 40},    {2, 41, 80, 2},     {2, 42, 84, 8},
    {2, 46, 100, 28},  {2, 60, 132, 4},    {2, 62, 140, 14},   {2, 69, 162, 40},
    {2, 89, 202, 20},  {2, 99, 224, 40},   {2, 119, 264, 40},  {2, 139, 304, 24},
    {6, 1, 328, 40},   {6, 21, 368, 40},   {6, 41, 408, 40},   {6, 61, 448, 40},
    {6, 81, 488, 40},  {6, 101, 528, 40},  {6, 121, 580, 40},  {6, 141, 620, 20},
    {10, 1, 640, 40},  {10, 21, 680, 40},  {10, 41, 720, 40},  {10, 61, 760, 40},
    {10, 81, 800, 40}, {10, 101, 840, 40}, {10, 121, 880, 40}, {10, 141, 920, 20},
}};
// This plan only flashes between runs of blocks and never toggles. A gap shows in {2, 41, 80, 2}:
// one value for row 41, then the next block skips to offset 84.
constexpr std::array user_assigned_register_steps{
    blocks(1, 4),   flash, blocks(5, 8),   flash, blocks(9, 12),  flash,
    blocks(13, 14), flash, blocks(15, 16), flash, blocks(17, 20), flash,
    blocks(21, 23), flash, blocks(24, 28), flash, wrap,
};

// The array sizes set block_count, and wrap_index is one past it: 20 for tab 1's 19 blocks, 29 for
// tab 7's 28.
constexpr PollBlockTable read_only_3x{read_only_3x_blocks, read_only_3x_steps};
constexpr PollBlockTable sag_swell{sag_swell_blocks, sag_swell_steps};
constexpr PollBlockTable tod_zonewise{tod_zonewise_blocks, tod_zonewise_steps};
constexpr PollBlockTable tod_summary{tod_summary_blocks, tod_summary_steps};
constexpr PollBlockTable user_assigned_register{user_assigned_register_blocks,
                                                user_assigned_register_steps};

}  // namespace

// The plans have static storage, so the pointer stays valid; any tab number but these five gives
// nullptr.
const PollBlockTable* poll_block_table(int tab) {
    switch (tab) {
        case tab_read_only_3x:
            return &read_only_3x;
        case tab_sag_swell:
            return &sag_swell;
        case tab_tod_zonewise:
            return &tod_zonewise;
        case tab_tod_summary:
            return &tod_summary;
        case tab_user_assigned_register:
            return &user_assigned_register;
        default:
            return nullptr;
    }
}

}  // namespace tarvik
