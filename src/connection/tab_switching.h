#pragma once

namespace tarvik {

struct MainWindow;

// The tab control's click handler: runs the entry of the tab selected now (`previous_tab` is not
// used; the recoveries of tabs 0 and 3 call it directly to enter their page again). A measurement
// tab keeps monitoring going on its own table from the first block; tabs 0, 2 and 3 stop polling
// and end the log of a live connection before their page's own entry.
void SSTab1_Click(MainWindow& w, int previous_tab);

}  // namespace tarvik
