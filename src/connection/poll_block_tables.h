#pragma once

#include <span>

namespace tarvik {

// One request of a measurement tab's scan: `registers` input registers from `start_offset`,
// whose values (two registers each) fill rows first_row onwards of `value_column`.
struct PollBlock {
    int value_column;
    int first_row;
    int start_offset;
    int registers;
};

// What a call of auto_polling does, in order: the tests of a run of blocks, the two steps of
// the activity lamp, and the test that ends the scan.
enum class PollStepKind { blocks, flash, toggle, wrap };
struct PollStep {
    PollStepKind kind;
    int first_block = 0;
    int last_block = 0;
};

// A measurement tab's blocks, numbered from 1, covering every value cell of its table once.
struct PollBlockTable {
    std::span<const PollBlock> blocks;
    std::span<const PollStep> steps;

    int block_count() const { return static_cast<int>(blocks.size()); }
    // The index past the last block: the scan has ended.
    int wrap_index() const { return block_count() + 1; }
    const PollBlock& block(int index) const { return blocks[static_cast<std::size_t>(index - 1)]; }
};

// The table of tab 1, 4, 5, 6 or 7; nullptr for the other tabs.
const PollBlockTable* poll_block_table(int tab);

}  // namespace tarvik
