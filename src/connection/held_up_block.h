#pragma once

namespace tarvik {

struct MainWindow;

// While the assignment-word read is awaited the poll tick sends nothing: in normal polling the
// read holds up the block the tick would send next, at a scan's end the next scan's first. When
// the read fails, that block fails with it, so that the log shows the failure in its place: the
// block becomes the current one of the failure rows (its first cell, its register count) and the
// index moves past it, as a failed poll's does, so each parameter still has one row a scan.
// False, with nothing changed, when no block is held up: monitoring is not running, or tab 7
// reads its mapped values.
bool fail_held_up_block(MainWindow& w);

}  // namespace tarvik
