#pragma once

#include <cstdint>
#include <span>

#include "window/transport_state.h"

namespace tarvik {

struct MainWindow;

// Sends the request its caller has chosen by the flags: the device search's probe while
// setup.device_search_mode is set, else the read of the 20 assignment words while
// mapping.uar_read_pending is set, else a read of `passing_length` registers from
// `passing_starting_address` (function 3 while holding_register_request is set, awaited as a
// `holding_read`, else 4). Each frame goes out in one write; a read that went out whole is the
// request outstanding. Returns false when the frame could not be sent: the caller recovers as
// its page does. A probe that cannot be sent shows the "DEVICE_STATUS" window.
bool send_query(MainWindow& w, std::uint16_t passing_starting_address, std::uint8_t passing_length,
                RequestKind holding_read = RequestKind::setup_read);

// Sends a frame the caller built (the function 16 writes of the pages) in one write, watched by
// Timer4 at the interval its caller set; once it went out whole it is the request outstanding.
// Returns false when it could not be sent.
bool send_request(MainWindow& w, std::span<const std::uint8_t> frame,
                  const OutstandingRequest& request);

// The connect a press's request waited on was made ahead of the press, and failed: the press gets
// one connect of its own, and its request goes out again on it. False when the request awaited is
// no press's, or could not be sent again: it is then its caller's to fail.
bool resend_on_own_connect(MainWindow& w);

// Every Modbus request goes out through here: `frame` with the connection's next transaction
// identifier, in one write; once it went out whole it is the request outstanding, answered only
// by a reply that echoes that identifier. Leaves the watchdog and send_failed to the caller.
bool send_awaited_request(MainWindow& w, std::span<const std::uint8_t> frame,
                          OutstandingRequest request);

}  // namespace tarvik
