/*
 * Opens, checks, closes and repurposes the one socket sockMain. Every close or reopen goes through
 * start_new_stream, which empties the reply framer and bumps connection_generation, so a reply
 * loop still holding bytes of the old stream stops. connection_established records that a connect
 * was issued. An outstanding request is either forgotten in place or dropped together with the
 * connection.
 */
#include "connection/meter_connection.h"

#include "connection/endpoint_text.h"
#include "connection/main_window.h"
#include "connection/modbus_frames.h"

namespace tarvik {

namespace {

void start_new_stream(MainWindow& w) {
    w.transport.framing.reset();
    ++w.transport.connection_generation;
}

}  // namespace

void connect_to_meter(MainWindow& w) {
    const auto address = parse_dotted_address(w.txtHost.text());
    const auto port = parse_port(w.txtPort.text());
    // A host or port that does not parse leaves the socket and connection_established as they
    // were.
    if (!address || !port) return;
    w.sockMain.set_remote(dotted_address_text(*address), *port);
    start_new_stream(w);
    w.sockMain.connect();
    // Set once connect has been called; connection_check reads it so that it does not connect a
    // second time.
    w.connection_established = true;
}

void connection_check(MainWindow& w) {
    if (w.sockMain.protocol() == SocketProtocol::udp) {
        close_meter_connection(w);
        w.sockMain.set_protocol(SocketProtocol::tcp);
    }
    if (!w.connection_established) connect_to_meter(w);
}

void forget_outstanding_request(MainWindow& w) {
    w.transport.outstanding = {};
    w.data_recieve = false;
    w.Timer4.set_enabled(false);
}

void close_meter_connection(MainWindow& w) {
    w.sockMain.close();
    w.connection_established = false;
    start_new_stream(w);
    forget_outstanding_request(w);
}

void abandon_outstanding_request(MainWindow& w) {
    // With a request awaited, its reply could still arrive on this stream, so the connection
    // itself is closed; otherwise only the bookkeeping is cleared.
    if (w.transport.outstanding.kind != RequestKind::none) {
        close_meter_connection(w);
    } else {
        forget_outstanding_request(w);
    }
}

void open_discovery_socket(MainWindow& w) {
    w.sockMain.close();
    start_new_stream(w);
    w.transport.outstanding = {};
    // Marked established so connection_check starts no TCP connect while the search socket is
    // open; connection_check itself turns a UDP socket back into TCP.
    w.connection_established = true;
    w.sockMain.set_protocol(SocketProtocol::udp);
    w.sockMain.set_remote(discovery_address, discovery_port);
}

void reconnect_after_failure(MainWindow& w) {
    // While the hold-off timer runs, further failures do not reconnect; it is armed after each
    // reconnect.
    if (w.transport.reconnect_holdoff.enabled()) return;
    close_meter_connection(w);
    connect_to_meter(w);
    w.transport.reconnect_holdoff.set_enabled(true);
}

bool measurement_request_outstanding(const MainWindow& w) {
    const RequestKind kind = w.transport.outstanding.kind;
    return kind == RequestKind::poll_block || kind == RequestKind::mapped_values ||
           kind == RequestKind::assignment_words;
}

}  // namespace tarvik
