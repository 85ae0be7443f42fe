/*
 * Routes sockMain's connect, connect-failure and close events to the connection state. When the
 * link is lost, it fails whatever request was awaited as a disconnection.
 */
#include "connection/socket_events.h"

#include "connection/request_failures.h"
#include "setup/search_page.h"
#include "transport/meter_connection.h"
#include "transport/send_query.h"
#include "window/main_window.h"

namespace tarvik {

namespace {

void fail_awaited_request(MainWindow& w) {
    if (w.transport.outstanding.kind != RequestKind::none) {
        fail_outstanding_request(w, RequestFailure::disconnected);
    }
}

}  // namespace

void sockMain_Connected(MainWindow& w) {
    meter_connected(w);
    network_read_connected(w);
}

void sockMain_ConnectFailed(MainWindow& w) {
    // Read before meter_refused_connection, so the state at the moment of failure decides. When
    // resend_on_own_connect reports true, nothing awaited is failed and the search page is not
    // told.
    const bool connect_was_ahead = w.transport.connect_ahead;
    meter_refused_connection(w);
    if (connect_was_ahead && resend_on_own_connect(w)) return;
    fail_awaited_request(w);
    network_read_connect_failed(w);
}

void sockMain_PeerClosed(MainWindow& w) {
    meter_closed_connection(w);
    fail_awaited_request(w);
}

}  // namespace tarvik
