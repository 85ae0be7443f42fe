#pragma once

namespace tarvik {

struct MainWindow;

// The 20 mapped values are in: on tab 7 each goes into the cell of the parameter its register is
// assigned, and the mapped cycle starts again with the assignment words.
void relay_mapped_values(MainWindow& w);

}  // namespace tarvik
