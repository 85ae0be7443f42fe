#pragma once

namespace tarvik {

struct MainWindow;

// The frame "Internet Protocol (TCP/IP) properties" and the device list are the user's again.
void give_search_page_back(MainWindow& w);

// Ends the update, whatever step it is at: nothing more of it is awaited, its windows close, and
// the page is given back, so the next pick's UPDATE can be pressed.
void end_network_update(MainWindow& w);

}  // namespace tarvik
