/*
 * Arms Timer4 as a 13-second reply watchdog; on its tick it fails the awaited request as a timeout
 * or, with none awaited, stops itself.
 */
#include "connection/reply_watchdog.h"

#include "connection/failed_request.h"
#include "connection/main_window.h"

namespace tarvik {

namespace {

constexpr int poll_reply_timeout_ms = 13000;

}  // namespace

void arm_poll_watchdog(MainWindow& w) {
    w.Timer4.set_interval(poll_reply_timeout_ms);
    w.Timer4.set_enabled(true);
}

void Timer4_Timer(MainWindow& w) {
    if (w.transport.outstanding.kind == RequestKind::none) {
        w.Timer4.set_enabled(false);
        return;
    }
    fail_outstanding_request(w, RequestFailure::timeout);
}

}  // namespace tarvik
