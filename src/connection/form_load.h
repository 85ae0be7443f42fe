#pragma once

namespace tarvik {

struct MainWindow;

// The window's load handler: sizes it to the screen, selects normal polling, builds every table
// and list once and sets the start-up state.
void Form_Load(MainWindow& w);

}  // namespace tarvik
