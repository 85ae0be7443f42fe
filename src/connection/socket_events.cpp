#include "connection/socket_events.h"

#include "connection/request_failures.h"
#include "setup/search_page.h"
#include "transport/meter_connection.h"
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
    network_read_connected(w);
}

void sockMain_ConnectFailed(MainWindow& w) {
    meter_refused_connection(w);
    fail_awaited_request(w);
    network_read_connect_failed(w);
}

void sockMain_PeerClosed(MainWindow& w) {
    meter_closed_connection(w);
    fail_awaited_request(w);
}

}  // namespace tarvik
