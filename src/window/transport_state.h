#pragma once

#include <cstdint>
#include <vector>

#include "modbus/reply_framing.h"
#include "modbus/transaction_numbering.h"
#include "platform/scheduler.h"
#include "platform/timer.h"

namespace tarvik {

// What a request asked for, which names the page its reply or failure goes to.
enum class RequestKind {
    none,
    // Monitoring.
    poll_block,        // a block of a measurement tab's poll block table (function 4)
    assignment_words,  // the 20 user assignable register words at 0x2200 (function 3)
    mapped_values,     // the 40 mapped value registers at 0x2200 (function 4)
    // The setup page (tab 0) and the device search page (tab 2).
    setup_read,           // a setup parameter (function 3, two registers)
    setup_write,          // a setup parameter (function 16)
    password_state_read,  // the Password register, after UPDATE (function 3)
    password_write,       // the typed password (function 16)
    network_block_read,   // the network parameter block at 0x0168 (function 3)
    network_block_write,  // the new network parameter block (function 16)
    // The mapping page (tab 3).
    assignment_read,   // READ: the 20 assignment words into the selectors (function 3)
    assignment_write,  // WRITE: the ticked rows' assignments (function 16)
};

// Why a request brought no values.
enum class RequestFailure {
    timeout,        // no reply came in time
    invalid_reply,  // what came does not answer the request
    disconnected,   // it could not be sent, or its connection closed or failed before a reply
};

inline bool is_setup_page_request(RequestKind kind) {
    return kind >= RequestKind::setup_read && kind <= RequestKind::network_block_write;
}
inline bool is_mapping_page_request(RequestKind kind) {
    return kind == RequestKind::assignment_read || kind == RequestKind::assignment_write;
}

// The request the meter has been sent and not yet answered: a reply is taken only when it echoes
// this request's transaction identifier and has its shape. A poll block also names where its
// values go.
struct OutstandingRequest {
    RequestKind kind = RequestKind::none;
    std::uint16_t transaction_id = 0;
    std::uint8_t function = 0;
    std::uint8_t registers = 0;
    // The start address a write's echo repeats.
    std::uint16_t write_address = 0;
    int tab = 0;
    int block = 0;
    int first_row = 0;
    int value_column = 0;
    // The frame reached a connection that was up: sent on it, or held for its connect and written
    // as it came up. Unanswered, it is not known to have failed: the meter may have it, or get it
    // later (its system may hold the connection queued while it serves another client).
    bool went_out = false;
};

// The link to the meter: the socket's state, the request awaited and the reply being framed.
struct TransportState {
    explicit TransportState(Scheduler& scheduler);

    // A connect has been issued (nothing waits for it) and has neither failed nor been closed by
    // the meter, or the socket was turned to UDP.
    bool connection_established = false;
    // The connect issued last has come up, and the connection has been dropped by neither end
    // since: a frame sent now goes out to the meter.
    bool connection_up = false;
    // The connect issued last was made ahead of any request, by a page's entry or a pick, so that
    // a press goes out at once: a press whose request waits on it gets a connect of its own
    // should it fail (it may have been issued while the link was down).
    bool connect_ahead = false;
    // A connect failed, or a press came to nothing, and no connection has come up since: the
    // pages connect ahead no more, and each press connects itself.
    bool press_connects_itself = false;
    // A request was sent on the connection open now (or held for its connect) and was never
    // answered: the connection is reset when it is dropped, so the kernel never sends that
    // request again later, once a link that lost it is back (a write given up would be applied
    // then, over later ones).
    bool request_unanswered = false;
    // A poll or the assignment-word read is outstanding: neither tick sends meanwhile.
    bool data_recieve = false;
    // Registers the read in flight asked for; the failure rows of the log count it down.
    std::uint8_t length = 0;
    // The next read is of holding registers (function 3) for the setup or network pages.
    bool holding_register_request = false;
    // The last send failed; keeps the activity lamp white.
    bool send_failed = false;

    OutstandingRequest outstanding;
    // The frame of the request outstanding, before its transaction identifier was set.
    std::vector<std::uint8_t> outstanding_frame;
    // Numbers the requests of the connection open now; starts again with every connection.
    modbus::TransactionNumbering transaction_ids;
    modbus::ReplyFraming framing;
    // Runs for a second after a failure recovery reconnected or a connect failed: a meter that is
    // down costs one connect a second, not one a tick.
    Timer reconnect_holdoff;
    // Changes at every close and connect, so bytes of a dropped connection are not read on.
    std::uint32_t connection_generation = 0;
};

}  // namespace tarvik
