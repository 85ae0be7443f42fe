#pragma once

namespace tarvik {

struct MainWindow;

// Gives a poll, the mapped read or the assignment-word read that has gone out 13 s to be
// answered.
void arm_poll_watchdog(MainWindow& w);

// The reply watchdog: the request outstanding was not answered in time.
void Timer4_Timer(MainWindow& w);

}  // namespace tarvik
