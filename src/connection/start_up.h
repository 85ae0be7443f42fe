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

// A stop signal (Ctrl+C, kill -TERM, a hang-up) ends the program as a close that goes ahead
// does, whatever "Location:" holds: nobody may be there to name the log, so without a name it
// keeps the one generated when it opened. Nobody may be looking at the window either, so the
// user is told where each log saved on the way out went.
void end_on_stop_signal(MainWindow& w);

}  // namespace tarvik
