#pragma once

namespace tarvik {

struct MainWindow;

// Logs the value at the current cell of the selected measurement tab (a scan header before the
// table's first parameter), or, after a failed poll, failure rows for the rest of the block.
void log_measurement(MainWindow& w);

}  // namespace tarvik
