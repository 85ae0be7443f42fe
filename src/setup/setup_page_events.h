#pragma once

namespace tarvik {

struct MainWindow;

// Click handler of the option "Read 4x data": the next setup request reads the selected register.
void read_select_Click(MainWindow& w);

}  // namespace tarvik
