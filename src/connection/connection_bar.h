#pragma once

#include <cstdint>
#include <string>

namespace tarvik {

struct MainWindow;

// What the callers of the check keep in ipaddress_check for a valid address.
inline constexpr std::uint8_t valid_ipaddress_check = 255;

// True when the address box holds four numbers from 0 to 255 separated by "." (read as
// decimals: "010" is 10). For an empty box on a measurement tab it also asks for an address and
// disables CONNECT until one is typed.
bool ipaddress_value_check(MainWindow& w);

// CONNECT and DISCONNECT on a measurement tab. CONNECT checks the address and port, connects
// when no connect has been issued, names and opens a log workbook and starts monitoring;
// DISCONNECT closes the log and stops the poll tick, leaving the socket open.
void cmdConnect_Click(MainWindow& w);

// The button reads "DISCONNECT": monitoring was started by CONNECT and not stopped since.
bool monitoring_engaged(const MainWindow& w);

// An edit of the address: the socket is dropped when it was connected, and on a measurement
// tab monitoring stops (an open log stays open until the next CONNECT).
void txtHost_Change(MainWindow& w);

// An edit of the port: the socket is dropped; the next request connects to the new port.
void txtPort_Change(MainWindow& w);

// Key filters: digits, backspace and, in the address, "."; any other key is dropped with a hint
// on tab 0's status box.
void txtHost_KeyPress(MainWindow& w, int& key_ascii);
void txtPort_KeyPress(MainWindow& w, int& key_ascii);

// The connection bar's clock: the date and time, every second.
void Timer7_Timer(MainWindow& w);

// The status line of the measurement tabs (it sits on tab 1's page): shown with `text`.
void show_measurement_status(MainWindow& w, const std::string& text);

}  // namespace tarvik
