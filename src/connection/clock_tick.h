#pragma once

namespace tarvik {

struct MainWindow;

// The connection bar's clock: the date and time, every second.
void Timer7_Timer(MainWindow& w);

}  // namespace tarvik
