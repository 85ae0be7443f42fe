#pragma once

namespace tarvik {

struct MainWindow;

// Every 50 ms while nothing is outstanding: reads the 20 user assignable register words (their
// reply lets the poll tick go on while monitoring runs, and stops this tick). Also stops at a
// tick that finds a request outstanding.
void Timer5_Timer(MainWindow& w);

}  // namespace tarvik
