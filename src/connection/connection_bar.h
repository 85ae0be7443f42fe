#pragma once

namespace tarvik {

struct MainWindow;

// CONNECT and DISCONNECT on a measurement tab. CONNECT checks the address and port, connects
// when no connect has been issued, names and opens a log workbook and starts monitoring;
// DISCONNECT closes the log and stops the poll tick, leaving the socket open.
void cmdConnect_Click(MainWindow& w);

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

}  // namespace tarvik
