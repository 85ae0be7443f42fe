#pragma once

namespace tarvik {

struct MainWindow;

// The TCP connect issued last came up: a meter picked on tab 2 has its network block read.
void sockMain_Connected(MainWindow& w);

// The TCP connect issued last failed (refused, unreachable): the next request connects first. A
// request sent while it was being made never went out, and fails at once as a lost meter.
void sockMain_ConnectFailed(MainWindow& w);

// The meter closed the connection (it restarted, say): the request outstanding can no longer be
// answered and fails at once as a lost meter; the next request goes out on a new connection.
void sockMain_PeerClosed(MainWindow& w);

}  // namespace tarvik
