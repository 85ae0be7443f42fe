/*
 * Keeps the state of the socket to the meter, which send_query shares. connection_established
 * means a connect has been issued, connection_up that it came up, and the outstanding request is
 * the one awaited. The three checks run before a request is sent. meter_connected,
 * meter_closed_connection and meter_refused_connection report what the socket did. Every new
 * connection passes through start_new_stream, which resets the framing, restarts transaction
 * numbering and increments connection_generation. close_meter_connection is the full teardown,
 * while the meter_ handlers only mark state and leave the outstanding request to their caller.
 */
#include "transport/meter_connection.h"

#include "transport/endpoint_text.h"
#include "window/main_window.h"

namespace tarvik {

namespace {

constexpr int poll_reply_timeout_ms = 13000;

void start_new_stream(MainWindow& w) {
    // Bytes left over from the old stream must not be framed together with the new one.
    w.transport.framing.reset();
    w.transport.transaction_ids.restart();
    // A new stream is not up until meter_connected says so.
    w.transport.connection_up = false;
    ++w.transport.connection_generation;
}

// Ends the socket's TCP connection; one that carries a request left unanswered is reset, so that
// the system never sends the request again later.
void end_connection(MainWindow& w) {
    if (w.transport.request_unanswered) {
        w.sockMain.reset();
    } else {
        w.sockMain.close();
    }
    // The flag is cleared either way, so the next end of a connection closes normally unless a new
    // request is sent.
    w.transport.request_unanswered = false;
}

// The meter has closed the connection and the event loop has not told us yet: a request sent
// now would be lost with it. A request awaited on it is left to fail when the close is told.
void drop_connection_the_meter_closed(MainWindow& w) {
    // A connection is dropped only while no request is outstanding on it; with one, the close is
    // left to arrive and fail that request.
    if (w.transport.connection_established && w.transport.outstanding.kind == RequestKind::none &&
        w.sockMain.peer_has_closed()) {
        close_meter_connection(w);
    }
}

}  // namespace

void connect_to_meter(MainWindow& w) {
    const auto address = parse_dotted_address(w.txtHost.text());
    const auto port = parse_port(w.txtPort.text());
    // With a bad host or port nothing changes, so connection_established stays false and
    // paced_connection_check returns false.
    if (!address || !port) return;
    // A connection still carrying an unanswered request is reset before the socket is pointed
    // anywhere new.
    if (w.transport.request_unanswered) end_connection(w);
    w.sockMain.set_remote(dotted_address_text(*address), *port);
    start_new_stream(w);
    w.sockMain.connect();
    // connection_established is set as soon as the connect is issued, before it is up.
    // connect_ahead is cleared here and set again only by connect_ahead() for its own connect.
    w.transport.connection_established = true;
    w.transport.connect_ahead = false;
}

void switch_to_tcp(MainWindow& w) {
    if (w.sockMain.protocol() != SocketProtocol::udp) return;
    close_meter_connection(w);
    w.sockMain.set_protocol(SocketProtocol::tcp);
}

void connection_check(MainWindow& w) {
    switch_to_tcp(w);
    drop_connection_the_meter_closed(w);
    if (!w.transport.connection_established) connect_to_meter(w);
}

void connect_ahead(MainWindow& w) {
    switch_to_tcp(w);
    drop_connection_the_meter_closed(w);
    // A connect that stands, or one that presses make for themselves after a refusal, makes no
    // connect here.
    if (w.transport.connection_established || w.transport.press_connects_itself) return;
    connect_to_meter(w);
    w.transport.connect_ahead = w.transport.connection_established;
}

bool paced_connection_check(MainWindow& w) {
    switch_to_tcp(w);
    drop_connection_the_meter_closed(w);
    // While the hold-off runs, a missing connection stays missing and the tick gets false.
    if (!w.transport.connection_established && !w.transport.reconnect_holdoff.enabled()) {
        connect_to_meter(w);
    }
    return w.transport.connection_established;
}

void meter_answered(MainWindow& w) {
    w.transport.request_unanswered = false;
    w.transport.reconnect_holdoff.set_enabled(false);
}

void forget_outstanding_request(MainWindow& w) {
    // The watchdog is stopped as well, so it cannot fire for a request no longer awaited.
    w.transport.outstanding = {};
    w.transport.data_recieve = false;
    w.Timer4.set_enabled(false);
}

void close_meter_connection(MainWindow& w) {
    end_connection(w);
    w.transport.connection_established = false;
    // The socket is ended before the stream is reset, so the reset or close sees
    // request_unanswered as the last send left it.
    start_new_stream(w);
    forget_outstanding_request(w);
}

void meter_closed_connection(MainWindow& w) {
    // A UDP socket closing leaves the connection state alone.
    if (w.sockMain.protocol() != SocketProtocol::tcp) return;
    w.transport.connection_established = false;
    start_new_stream(w);
}

void meter_refused_connection(MainWindow& w) {
    meter_closed_connection(w);
    w.transport.reconnect_holdoff.set_enabled(true);
    // This blocks connect_ahead until meter_connected clears the flag again.
    w.transport.press_connects_itself = true;
}

void meter_connected(MainWindow& w) {
    w.transport.press_connects_itself = false;
    w.transport.connection_up = true;
    // A request sent while the connect was under way was held for it, and is written now.
    if (w.transport.outstanding.kind != RequestKind::none) w.transport.outstanding.went_out = true;
}

void drop_connection_of_failed_press(MainWindow& w) {
    close_meter_connection(w);
    w.transport.press_connects_itself = true;
}

void abandon_outstanding_request(MainWindow& w) {
    // Any outstanding kind takes the connection down, even one held for a connect not yet up.
    if (w.transport.outstanding.kind != RequestKind::none) {
        close_meter_connection(w);
    } else {
        forget_outstanding_request(w);
    }
}

void open_discovery_socket(MainWindow& w) {
    end_connection(w);
    start_new_stream(w);
    w.transport.outstanding = {};
    // Marking the socket established keeps the checks from connecting over it. switch_to_tcp
    // closes it first, because the protocol is UDP.
    w.transport.connection_established = true;
    w.sockMain.set_protocol(SocketProtocol::udp);
    w.sockMain.set_remote(discovery_address, discovery_port);
}

void reconnect_after_failure(MainWindow& w) {
    // Inside the hold-off the socket is left as it is, and no close or connect is made.
    if (w.transport.reconnect_holdoff.enabled()) return;
    close_meter_connection(w);
    connect_to_meter(w);
    // The hold-off starts after the connect, so the next recovery within it does nothing.
    w.transport.reconnect_holdoff.set_enabled(true);
}

void arm_poll_watchdog(MainWindow& w) {
    // 13000 ms is the 13 s a poll, a mapped read or an assignment-word read is given.
    w.Timer4.set_interval(poll_reply_timeout_ms);
    w.Timer4.set_enabled(true);
}

}  // namespace tarvik
