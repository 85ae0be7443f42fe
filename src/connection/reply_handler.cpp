/*
 * Turns bytes that arrive on sockMain into handled replies. A datagram goes to the device search.
 * TCP bytes go to the framer, which may yield several frames per segment. Each whole frame is
 * checked against the one outstanding request, by its transaction identifier and by match_reply,
 * before it goes to the setup, mapping or measurement handler. A stream that cannot be framed is
 * reset, and then either the outstanding request fails or the connection is rebuilt.
 */
#include "connection/reply_handler.h"

#include "assignable/mapping_requests.h"
#include "connection/reply_steps.h"
#include "connection/request_failures.h"
#include "modbus/reply_matching.h"
#include "modbus/transaction_numbering.h"
#include "setup/search_page.h"
#include "setup/setup_requests.h"
#include "transport/meter_connection.h"
#include "window/main_window.h"

namespace tarvik {

namespace {

void take_frame(MainWindow& w, std::span<const std::uint8_t> frame) {
    // A copy, because outstanding is cleared before the handlers run and they still need the
    // request.
    const OutstandingRequest request = w.transport.outstanding;
    if (request.kind == RequestKind::none) return;
    using Echo = modbus::TransactionNumbering::Echo;
    modbus::TransactionNumbering& ids = w.transport.transaction_ids;
    const Echo echo = ids.echo(modbus::transaction_id(frame), request.transaction_id);
    // A repeated or late reply to an earlier request: the request awaited is still awaited.
    if (echo == Echo::earlier) return;
    const modbus::ReplyVerdict verdict =
        modbus::match_reply({request.function, request.registers, request.write_address}, frame);
    // A frame the numbering does not recognise, or one of the wrong shape, fails the request
    // instead of being skipped.
    if (echo == Echo::unknown || verdict == modbus::ReplyVerdict::mismatch) {
        fail_outstanding_request(w, RequestFailure::invalid_reply);
        return;
    }
    // The wait ends before the reply is handled, so a handler may send the next request and await
    // it afresh.
    ids.note_answer(echo);
    meter_answered(w);
    w.Timer4.set_enabled(false);
    w.transport.outstanding = {};
    w.transport.data_recieve = false;
    const bool exception = verdict == modbus::ReplyVerdict::exception;
    if (is_setup_page_request(request.kind)) {
        take_setup_page_reply(w, request, frame, exception);
    } else if (is_mapping_page_request(request.kind)) {
        take_mapping_page_reply(w, request, frame, exception);
    } else {
        take_reply(w, request, frame, exception);
    }
}

// The stream cannot be cut into frames any more: what it holds is dropped with the connection.
void stream_out_of_step(MainWindow& w) {
    w.transport.framing.reset();
    if (w.transport.outstanding.kind != RequestKind::none) {
        fail_outstanding_request(w, RequestFailure::invalid_reply);
    } else {
        reconnect_after_failure(w);
    }
}

void take_stream_bytes(MainWindow& w, std::span<const std::uint8_t> bytes) {
    modbus::ReplyFraming& framing = w.transport.framing;
    // start_new_stream bumps this counter on every close and reopen; comparing against it is how
    // the loop notices.
    const auto generation = w.transport.connection_generation;
    // A reply may close the connection; the rest of its segment belongs to the old stream.
    while (!bytes.empty() && generation == w.transport.connection_generation) {
        // take returns how many bytes it consumed, so a segment may yield several frames, or leave
        // part of one for the next segment.
        bytes = bytes.subspan(framing.take(bytes));
        switch (framing.status()) {
            case modbus::ReplyFraming::Status::frame_ready:
                take_frame(w, framing.release_frame());
                break;
            case modbus::ReplyFraming::Status::unframeable:
                stream_out_of_step(w);
                // A return, not a break: the framer was reset and the rest of the segment is
                // discarded.
                return;
            case modbus::ReplyFraming::Status::incomplete:
                break;
        }
    }
}

}  // namespace

void sockMain_DataArrival(MainWindow& w, std::span<const std::uint8_t> bytes,
                          const std::string& sender) {
    if (w.sockMain.protocol() == SocketProtocol::udp) {
        take_datagram(w, bytes, sender);
    } else {
        take_stream_bytes(w, bytes);
    }
}

}  // namespace tarvik
