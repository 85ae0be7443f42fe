#pragma once

namespace tarvik {

struct MainWindow;

// Places the controls of tab 0 "Read/Write (4x)" as designed.
void design_setup_page(MainWindow& w);

// Fills the setup parameter selector Combo1 with the setup parameter catalogue at start-up.
void load_4x(MainWindow& w);

// Entering tab 0: the selector shows no parameter, the socket is TCP again, and without an
// address SEND and the selector wait for one.
void enter_setup_page(MainWindow& w);

// Click handler of the option "Read 4x data": the next setup request reads the selected register.
void read_select_Click(MainWindow& w);

}  // namespace tarvik
