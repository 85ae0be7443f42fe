#pragma once

namespace tarvik {

struct MainWindow;

// The poll tick after UPDATE on tab 2: reads the meter's Password register, whose reply decides
// whether the password is asked for before the new network parameters are written.
void start_password_check(MainWindow& w);

}  // namespace tarvik
