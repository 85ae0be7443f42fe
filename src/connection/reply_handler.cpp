#include "connection/reply_handler.h"

#include "connection/failed_request.h"
#include "connection/main_window.h"
#include "connection/meter_connection.h"
#include "connection/reply_matching.h"
#include "connection/reply_steps.h"

namespace tarvik {

namespace {

void read_datagram(MainWindow& w, std::span<const std::uint8_t> bytes) {
    w.datagram_text.assign(bytes.begin(), bytes.end());
    w.connection_established = false;
    w.Timer3.set_enabled(false);
    w.Form6.form.set_visible(false);
}

void take_frame(MainWindow& w, std::span<const std::uint8_t> frame) {
    const OutstandingRequest request = w.transport.outstanding;
    if (request.kind == RequestKind::none) return;
    const ReplyVerdict verdict = match_reply(request, frame, w.receive_buffer.size());
    if (verdict == ReplyVerdict::mismatch) {
        fail_outstanding_request(w, RequestFailure::invalid_reply);
        return;
    }
    take_reply(w, request, frame, verdict == ReplyVerdict::exception);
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
    ReplyFraming& framing = w.transport.framing;
    const auto generation = w.transport.connection_generation;
    // A reply may close the connection; the rest of its segment belongs to the old stream.
    while (!bytes.empty() && generation == w.transport.connection_generation) {
        bytes = bytes.subspan(framing.take(bytes));
        switch (framing.status()) {
            case ReplyFraming::Status::frame_ready:
                take_frame(w, framing.release_frame());
                break;
            case ReplyFraming::Status::unframeable:
                stream_out_of_step(w);
                return;
            case ReplyFraming::Status::incomplete:
                break;
        }
    }
}

}  // namespace

void sockMain_DataArrival(MainWindow& w, std::span<const std::uint8_t> bytes, const std::string&) {
    if (w.sockMain.protocol() == SocketProtocol::udp) {
        read_datagram(w, bytes);
    } else {
        take_stream_bytes(w, bytes);
    }
}

}  // namespace tarvik
