#pragma once

#include <cstdint>

namespace tarvik {

struct MainWindow;

// Points the socket at the address and port of the connection bar and issues the connect;
// nothing waits for it. Connects nothing while either box holds no valid value.
void connect_to_meter(MainWindow& w);

// A socket left in UDP by the device search is closed and turned back to TCP.
void switch_to_tcp(MainWindow& w);

// Makes sure of a TCP socket before a request: switches a socket left in UDP by the device
// search back to TCP, and connects when no connect stands. A connection the meter has closed,
// though the program has not been told yet, is dropped first, so that no request goes into it.
void connection_check(MainWindow& w);

// A page's own connect, ahead of its first press, so that the press goes out at once: as
// connection_check, but no connect is made while presses connect themselves.
void connect_ahead(MainWindow& w);

// The ticks' connection check: as connection_check, but no connect goes out while the reconnect
// hold-off runs, so a meter that is down costs one connect a second. False when there is then no
// connection, up or under way, to send on: the tick waits, and has nothing to report.
bool paced_connection_check(MainWindow& w);

// The meter answered the request awaited: that request can no longer be delivered late, and a
// meter that answers is not down, so the connect it may need next is not held off.
void meter_answered(MainWindow& w);

// Closes the socket. The request outstanding cannot be answered any more and is forgotten.
void close_meter_connection(MainWindow& w);

// The meter closed the connection (it restarted, say): the next request connects first. The
// request outstanding is its caller's to fail.
void meter_closed_connection(MainWindow& w);

// The connect issued last failed: the next request connects first, the poll tick's once the
// reconnect hold-off is over, a press's by itself. The request outstanding is its caller's to
// fail.
void meter_refused_connection(MainWindow& w);

// The connect issued last has come up: the pages may connect ahead again, and the request held
// for it has gone out.
void meter_connected(MainWindow& w);

// A press came to nothing: its connection is dropped, and the next press connects itself, so
// that each press costs the meter one connect.
void drop_connection_of_failed_press(MainWindow& w);

// Forgets the request outstanding: no reply is awaited and none will be taken.
void forget_outstanding_request(MainWindow& w);

// Stops waiting for the request outstanding. A request that has gone out is dropped with its
// connection, so that its late reply cannot be read as the answer to a later one.
void abandon_outstanding_request(MainWindow& w);

// Turns the socket into the device search's UDP socket, aimed at the discovery port of every
// meter; the TCP connection and any request on it are dropped.
void open_discovery_socket(MainWindow& w);

// The reconnect of a failure recovery: at most one a second, the failed connects counted in;
// inside that second the socket is left as it is.
void reconnect_after_failure(MainWindow& w);

// Gives a poll, the mapped read or the assignment-word read that has gone out 13 s to be
// answered.
void arm_poll_watchdog(MainWindow& w);

// The device search's probe: the byte "D" to every meter on the network, at UDP port 30303.
inline constexpr std::uint8_t discovery_probe = 0x44;
inline constexpr const char* discovery_address = "255.255.255.255";
inline constexpr int discovery_port = 30303;

}  // namespace tarvik
