#pragma once

namespace tarvik {

struct MainWindow;

// CONNECT and DISCONNECT on a measurement tab. CONNECT checks the address and port, connects
// when no connect has been issued, names and opens a log workbook and starts monitoring;
// DISCONNECT closes the log and stops the poll tick, leaving the socket open.
void cmdConnect_Click(MainWindow& w);

}  // namespace tarvik
