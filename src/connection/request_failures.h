#pragma once

#include "window/transport_state.h"

namespace tarvik {

struct MainWindow;

// The request outstanding has failed; it is no longer awaited. A request of the setup or mapping
// pages goes to its page. A measurement request: the status line tells, the block is logged as
// failed and skipped, and the socket is reconnected (at most once a second) so that a late reply
// cannot land in a later block's cells.
void fail_outstanding_request(MainWindow& w, RequestFailure failure);

// A request of `kind` could not be sent. On the measurement tabs and tab 2: the lost meter is
// reported, the failed block is logged and skipped, and the socket reconnected (at most once a
// second). On tabs 0 and 3 a message box reports it and the page is entered again; the mapped
// read, which those pages never send, is treated alike on every tab.
void recover_from_send_failure(MainWindow& w, RequestKind kind);

// The reply watchdog: the request outstanding was not answered in time.
void Timer4_Timer(MainWindow& w);

// Change handler of tab 0's status box: stops a watchdog that has no request to watch. A request
// on its way keeps its watchdog: key filters write their hints there while a reply is awaited.
void transaction_Change(MainWindow& w);

}  // namespace tarvik
