#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tarvik {

struct MainWindow;

// Places the controls of tab 2 "Search Devices" as designed.
void design_search_page(MainWindow& w);

// The device list's columns, at start-up.
void load_search_devices(MainWindow& w);

// Entering tab 2: the address box is emptied, the device list cleared and the discovery probe
// sent.
void enter_search_page(MainWindow& w);

// What entering any tab but 0 and 2 does to the search page: the boxes emptied, the frame and
// the list enabled, the search and the update given up.
void leave_search_page(MainWindow& w);

// Gives up whatever the page was waiting for (a block read, a connect, the steps of an update)
// and gives the page back.
void forget_search_page_steps(MainWindow& w);

// "SEARCH DEVICES": clears the page and searches again.
void Command7_Click(MainWindow& w);

// A datagram arrived on the discovery socket from `sender`: while the search runs, a row.
void take_datagram(MainWindow& w, std::span<const std::uint8_t> bytes, const std::string& sender);

// Timer3 on tab 2: no meter answered the probe in time.
void device_search_timeout(MainWindow& w);

// The OK of "DEVICE_STATUS": hides the window.
void Form6_Command1_Click(MainWindow& w);

// A meter picked in the device list: it becomes the connection target, and its network
// parameter block is read once the connection is up.
void ListView2_ItemClick(MainWindow& w, int row);
// The socket's connect came up or failed, and Timer6: the picked meter did not connect in time.
void network_read_connected(MainWindow& w);
void network_read_connect_failed(MainWindow& w);
void Timer6_Timer(MainWindow& w);

// The reply to the block read: the boxes show the meter's network parameters.
void take_network_block_reply(MainWindow& w, std::span<const std::uint8_t> frame, bool exception);

// Timer2's one-shot after a network parameter write: on tab 2 the device list is emptied and the
// probe sent again, so the meter shows up under its new address; elsewhere it only ends.
void restart_device_search(MainWindow& w);

// A request of tab 2 failed: the page searches afresh and `text` stays shown in error_in_scan.
void fail_on_search_page(MainWindow& w, const std::string& text);

}  // namespace tarvik
