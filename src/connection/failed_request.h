#pragma once

namespace tarvik {

struct MainWindow;

enum class RequestFailure {
    timeout,        // no reply came in time
    invalid_reply,  // what came does not answer the request
};

// The request outstanding has failed; it is no longer awaited. On a measurement tab: the status
// line tells, the block is logged as failed and skipped, and the socket is reconnected (at most
// once a second) so that a late reply cannot land in a later block's cells. On tabs 0 and 3 a
// message box tells and the page is entered again on a fresh connection. On tab 2 the search
// page's status line tells.
void fail_outstanding_request(MainWindow& w, RequestFailure failure);

}  // namespace tarvik
