#pragma once

namespace tarvik {

struct MainWindow;

// Timer2's one-shot on tabs 0 and 2 after a network parameter write: empties the device list
// and sends the discovery probe again, so the meter shows up under its new address.
void restart_device_search(MainWindow& w);

}  // namespace tarvik
