#pragma once

#include <cstdint>
#include <span>

#include "window/transport_state.h"

namespace tarvik {

struct MainWindow;

// The normal or exception reply to READ or WRITE of the mapping page; the wait for it has ended.
void take_mapping_page_reply(MainWindow& w, const OutstandingRequest& request,
                             std::span<const std::uint8_t> frame, bool exception);

// READ or WRITE got no reply in time, or a reply that does not answer it.
void fail_mapping_page_request(MainWindow& w, const OutstandingRequest& request,
                               RequestFailure failure);

}  // namespace tarvik
