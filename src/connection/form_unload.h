#pragma once

namespace tarvik {

struct MainWindow;

// The window's unload handler. Setting `cancel` to 1 refuses the close: it does so while the
// "Location:" box holds no file name once monitoring has been started, so that the user names
// where the log goes.
void Form_Unload(MainWindow& w, int& cancel);

}  // namespace tarvik
