#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "window/transport_state.h"

namespace tarvik {

struct MainWindow;

// The normal or exception reply to a request of the setup page or the device search page; the
// wait for it has ended.
void take_setup_page_reply(MainWindow& w, const OutstandingRequest& request,
                           std::span<const std::uint8_t> frame, bool exception);

// A request of the setup page or the device search page got no reply in time, or a reply that
// does not answer it.
void fail_setup_page_request(MainWindow& w, const OutstandingRequest& request,
                             RequestFailure failure);

// What every reply to a holding-register request of these pages ends with: "Successful
// transaction" in the setup page's status box, or the exception shown where it came from; and
// the search restart that a written network parameter block waits for.
void holding_register_result(MainWindow& w, std::optional<int> exception_code);

// A setup request could not be sent: the message box, the connection dropped, and the page
// shown entered afresh.
void recover_from_setup_send_failure(MainWindow& w);

}  // namespace tarvik
