#pragma once

class QWidget;

namespace tarvik {
struct MainWindow;
}

namespace tarvik::qt {

// The small windows of the main window, "DEVICE_STATUS" and the two of the password step, each
// over its model; they show and hide as their models say.
void show_small_windows(MainWindow& w, QWidget* owner);

}  // namespace tarvik::qt
