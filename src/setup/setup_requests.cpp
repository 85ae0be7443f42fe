/*
 * Routes the replies and the failures of requests made from the setup page and from the device
 * search page. take_setup_page_reply picks a handler by the request's kind: register reads and
 * writes go to the setup page, the network block read goes to its own handler, and every other
 * kind goes to the network update handler. fail_setup_page_request lets the search page report the
 * failure when that tab is shown. Otherwise it stops Timer4, warns, empties the value box, drops
 * the connection and re-enters the current tab.
 */
#include "setup/setup_requests.h"

#include <string>

#include "setup/network_update.h"
#include "setup/search_page.h"
#include "setup/setup_page.h"
#include "transport/meter_connection.h"
#include "window/main_window.h"
#include "window/status_texts.h"

namespace tarvik {

namespace {

// What a tab 0 write that went out and was never answered adds to its failure.
constexpr const char* setup_write_unconfirmed =
    "\n\nThe value was sent, but the meter did not confirm it: the meter may still apply it. "
    "Read it back (SEND with \"Read 4x data\") to see what the meter holds.";

}  // namespace

void take_setup_page_reply(MainWindow& w, const OutstandingRequest& request,
                           std::span<const std::uint8_t> frame, bool exception) {
    switch (request.kind) {
        case RequestKind::setup_read:
        case RequestKind::setup_write:
            take_setup_register_reply(w, request, frame, exception);
            break;
        case RequestKind::network_block_read:
            take_network_block_reply(w, frame, exception);
            break;
        // Any kind not named above lands here, so a new request kind is treated as part of a
        // network update unless it gets its own case.
        default:
            take_network_update_reply(w, request, frame, exception);
            break;
    }
}

void fail_setup_page_request(MainWindow& w, const OutstandingRequest& request,
                             RequestFailure failure) {
    // An invalid reply gets its own text; every other failure shows the disconnected text.
    const char* text =
        failure == RequestFailure::invalid_reply ? invalid_reply : device_disconnected;
    // The tab shown, not the kind of request, decides which page reports the failure.
    if (w.SSTab1.tab() == tab_search_devices) {
        // A write that went out may still be applied by the meter, so it gets the unconfirmed
        // handling; a write that was never sent is an ordinary failure.
        if (request.kind == RequestKind::network_block_write && request.went_out) {
            fail_unconfirmed_network_write(w);
        } else if (request.kind == RequestKind::password_write && request.went_out) {
            fail_unconfirmed_password(w, text);
        } else {
            fail_on_search_page(w, text);
        }
        return;
    }
    w.Timer4.set_enabled(false);
    w.dialogs.warning(read_write_4x_caption,
                      request.kind == RequestKind::setup_write && request.went_out
                          ? std::string(text) + setup_write_unconfirmed
                          : std::string(text));
    w.enter_4x_value.set_text("");
    // The late reply, if one comes, goes with this connection: it is never shown as a result.
    drop_connection_of_failed_press(w);
    // Raised after the connection is dropped, so the tab's entry handling runs against the
    // disconnected state.
    w.SSTab1.raise_click(w.SSTab1.tab());
}

}  // namespace tarvik
