#pragma once

#include <cstdint>

#include "modbus/reply_framing.h"
#include "platform/scheduler.h"
#include "platform/timer.h"

namespace tarvik {

enum class RequestKind {
    none,
    poll_block,        // a block of a measurement tab's poll block table (function 4)
    assignment_words,  // the 20 user assignable register words at 0x2200 (function 3)
    mapped_values,     // the 40 mapped value registers at 0x2200 (function 4)
    holding_read,      // a read of holding registers for the setup or network pages (function 3)
};

// The request the meter has been sent and not yet answered: a reply is taken only when it has
// this request's shape. A poll block also names where its values go.
struct OutstandingRequest {
    RequestKind kind = RequestKind::none;
    std::uint8_t function = 0;
    std::uint8_t registers = 0;
    int tab = 0;
    int block = 0;
    int first_row = 0;
    int value_column = 0;
};

// The link to the meter: the socket's state, the request awaited and the reply being framed.
struct TransportState {
    explicit TransportState(Scheduler& scheduler);

    // A connect has been issued (nothing waits for it), or the socket was turned to UDP.
    bool connection_established = false;
    // A poll or the assignment-word read is outstanding: neither tick sends meanwhile.
    bool data_recieve = false;
    // Registers the read in flight asked for; the failure rows of the log count it down.
    std::uint8_t length = 0;
    // The next read is of holding registers (function 3) for the setup or network pages.
    bool holding_register_request = false;
    // The last send failed; keeps the activity lamp white and names the log's failure text.
    bool send_failed = false;

    OutstandingRequest outstanding;
    modbus::ReplyFraming framing;
    // Runs for a second after a failure recovery reconnected: a meter that is down costs one
    // reconnect a second, not one a tick.
    Timer reconnect_holdoff;
    // Changes at every close and connect, so bytes of a dropped connection are not read on.
    std::uint32_t connection_generation = 0;
};

}  // namespace tarvik
