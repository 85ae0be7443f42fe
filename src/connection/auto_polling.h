#pragma once

namespace tarvik {

struct MainWindow;

// One poll step of the selected measurement tab: sends the block poll_block_index names, or at
// the end of a scan starts the next one without sending; blinks the activity lamp. At most one
// block is tried per call, so a meter that is down costs one failed send a tick.
void auto_polling(MainWindow& w);

// The next step of auto_polling ends the scan, and sends nothing.
bool scan_ends_next(const MainWindow& w);

// Monitoring has stopped: the lamp goes white, whether or not a poll was on its way.
void activity_lamp_off(MainWindow& w);

}  // namespace tarvik
