#pragma once

namespace tarvik {

struct MainWindow;

// The window's load handler: sizes it to the screen, selects normal polling, builds every table
// and list once and sets the start-up state.
void Form_Load(MainWindow& w);

// The window's unload handler. Setting `cancel` to 1 refuses the close: it does so while the
// "Location:" box holds no file name once monitoring has been started, so that the user names
// where the log goes. A close that goes ahead ends and saves an open log under that name.
void Form_Unload(MainWindow& w, int& cancel);

}  // namespace tarvik
