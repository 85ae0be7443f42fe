#pragma once

namespace tarvik {

struct MainWindow;

// The 20 mapped values are in. On tab 7 in mapped mode every value cell of the table shows "-"
// but those of the assigned parameters, which show the value of their user assignable register
// (the lowest-numbered one where two carry the same parameter), and every entry is logged. On
// any tab the cycle then goes back to reading the assignment words.
void relay_mapped_values(MainWindow& w);

}  // namespace tarvik
