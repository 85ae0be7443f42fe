#pragma once

#include <cstdint>
#include <span>

#include "window/transport_state.h"

namespace tarvik {

struct MainWindow;

// The normal or exception reply to a request of the setup page or the device search page; the
// wait for it has ended.
void take_setup_page_reply(MainWindow& w, const OutstandingRequest& request,
                           std::span<const std::uint8_t> frame, bool exception);

// A request of the setup page or the device search page got no reply in time, a reply that does
// not answer it, or lost its connection. A write that went out is not said to have failed: the
// meter may still apply it.
void fail_setup_page_request(MainWindow& w, const OutstandingRequest& request,
                             RequestFailure failure);

}  // namespace tarvik
