#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "connection/transport_state.h"

namespace tarvik {

enum class ReplyVerdict {
    answer,     // the normal reply to the request
    exception,  // the request's exception reply: its function code with the top bit set
    mismatch,   // anything else: another function, a wrong byte count, a function code of 0x80
};

// Whether a whole Modbus TCP frame answers `request`, and how. A reply longer than
// `max_reply_size` can answer nothing.
ReplyVerdict match_reply(const OutstandingRequest& request, std::span<const std::uint8_t> frame,
                         std::size_t max_reply_size);

}  // namespace tarvik
