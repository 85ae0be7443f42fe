#pragma once

#include "connection/transport_state.h"

namespace tarvik {

struct MainWindow;

// A request of `kind` could not be sent. On the measurement tabs and tab 2: the lost meter is
// reported, the failed block is logged and skipped, and the socket reconnected (at most once a
// second). On tabs 0 and 3 a message box reports it and the page is entered again; the mapped
// read, which those pages never send, is treated alike on every tab.
void recover_from_send_failure(MainWindow& w, RequestKind kind);

}  // namespace tarvik
