#pragma once

namespace tarvik {

struct MainWindow;

// The poll tick. Normal mode, every 150 ms: while monitoring runs and nothing is outstanding,
// the next poll block. Mapped mode, every 500 ms: the read of the 40 mapped value registers
// whenever nothing is outstanding.
void Timer1_Timer(MainWindow& w);

}  // namespace tarvik
