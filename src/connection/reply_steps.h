#pragma once

#include <cstdint>
#include <span>

#include "window/transport_state.h"

namespace tarvik {

struct MainWindow;

// Takes `frame`, the normal or exception reply to a measurement `request` whose wait has ended:
// moves the poll on and hands its data where the request asked: measurement values into the block's
// cells and the log, assignment words into uar_assignments, mapped values to their collection.
void take_reply(MainWindow& w, const OutstandingRequest& request,
                std::span<const std::uint8_t> frame, bool exception);

}  // namespace tarvik
