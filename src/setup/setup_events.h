#pragma once

namespace tarvik {

struct MainWindow;

// Designs tabs 0 and 2 and binds the handlers of their controls and of "DEVICE_STATUS", once,
// when the window is built.
void bind_setup_events(MainWindow& w);

}  // namespace tarvik
