#pragma once

namespace tarvik {
struct MainWindow;
}

namespace tarvik::testing {

// Waits for the saves of log files running on the save thread and takes them in as the window's
// tick does, telling what became of each; a log closed meanwhile is saved at once and waited
// for too. The virtual clock does not move, and the next save stays as far off as it was.
void finish_running_saves(MainWindow& w);

}  // namespace tarvik::testing
