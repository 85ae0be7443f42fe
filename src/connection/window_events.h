#pragma once

namespace tarvik {

struct MainWindow;

// Binds every control event of the window to its handler, once, when the window is built.
void bind_window_events(MainWindow& w);

}  // namespace tarvik
