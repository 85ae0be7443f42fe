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

// Entering tab 2: the address box is emptied and the socket closed.
void enter_search_page(MainWindow& w);

// Timer2's one-shot on tabs 0 and 2 after a network parameter write: empties the device list
// and sends the discovery probe again, so the meter shows up under its new address.
void restart_device_search(MainWindow& w);

// Timer3 on tab 2: no meter answered the probe in time.
void device_search_timeout(MainWindow& w);

// A datagram arrived on the discovery socket from `sender`.
void take_datagram(MainWindow& w, std::span<const std::uint8_t> bytes, const std::string& sender);

// The OK of "DEVICE_STATUS": hides the window.
void Form6_Command1_Click(MainWindow& w);

}  // namespace tarvik
