/*
 * Sends each request to the meter. It covers the device search's UDP probe, the assignment-word
 * read, register reads and caller-built frames. Every Modbus frame goes through
 * send_awaited_request, which numbers it, writes it and records it as the outstanding request
 * along with its unnumbered frame. send_read_request and send_request enable Timer4 before the
 * write at whatever interval their caller set, for example arm_poll_watchdog's 13 s. send_failed
 * is cleared only after a write succeeds; on failure the caller recovers. resend_on_own_connect
 * replays the stored frame on a fresh connect.
 */
#include "transport/send_query.h"

#include <array>
#include <span>
#include <vector>

#include "modbus/request_frames.h"
#include "modbus/transaction_numbering.h"
#include "transport/meter_connection.h"
#include "window/main_window.h"

namespace tarvik {

namespace {

constexpr int device_search_timeout_ms = 10000;

// Opening the discovery socket drops any TCP connection and its request first. A failed write
// shows Form6, and a sent probe gets Timer3's 10 s.
bool send_discovery_probe(MainWindow& w) {
    const std::array<std::uint8_t, 1> probe{discovery_probe};
    open_discovery_socket(w);
    if (!w.sockMain.send(probe)) {
        w.Form6.form.set_visible(true);
        return false;
    }
    w.Timer3.set_interval(device_search_timeout_ms);
    w.Timer3.set_enabled(true);
    return true;
}

bool send_assignment_word_read(MainWindow& w) {
    const modbus::ReadRequest request =
        modbus::read_request(modbus::read_holding_registers, modbus::uar_first_register,
                             modbus::uar_assignment_word_count);
    // transport.length records the count requested, which is the constant assignment word count
    // and not a caller's length.
    w.transport.length = modbus::uar_assignment_word_count;
    if (!send_awaited_request(w, request,
                              {.kind = RequestKind::assignment_words,
                               .function = modbus::read_holding_registers,
                               .registers = modbus::uar_assignment_word_count})) {
        return false;
    }
    w.transport.send_failed = false;
    return true;
}

bool send_read_request(MainWindow& w, std::uint16_t start, std::uint8_t count,
                       RequestKind holding_read) {
    // holding_register_request picks the function. An input register read is always awaited as
    // poll_block, whatever holding_read says.
    const std::uint8_t function = w.transport.holding_register_request
                                      ? modbus::read_holding_registers
                                      : modbus::read_input_registers;
    const RequestKind kind =
        function == modbus::read_input_registers ? RequestKind::poll_block : holding_read;
    // Watched from before the frame goes out, for as long as its caller set.
    w.Timer4.set_enabled(true);
    // The outstanding request captures the tab, poll block, list row and value column as they
    // stand at the moment of sending.
    if (!send_awaited_request(w, modbus::read_request(function, start, count),
                              {.kind = kind,
                               .function = function,
                               .registers = count,
                               .tab = w.SSTab1.tab(),
                               .block = w.polling.poll_block_index,
                               .first_row = w.polling.list_row,
                               .value_column = w.polling.list_value_column})) {
        return false;
    }
    w.transport.send_failed = false;
    return true;
}

}  // namespace

bool send_query(MainWindow& w, std::uint16_t passing_starting_address, std::uint8_t passing_length,
                RequestKind holding_read) {
    // Device search wins over a pending assignment read. In both of those cases the start and
    // length arguments are ignored.
    if (w.setup.device_search_mode) return send_discovery_probe(w);
    if (w.mapping.uar_read_pending) return send_assignment_word_read(w);
    return send_read_request(w, passing_starting_address, passing_length, holding_read);
}

bool send_request(MainWindow& w, std::span<const std::uint8_t> frame,
                  const OutstandingRequest& request) {
    // Watched like a read, for as long as its caller set, whatever reconnect came before.
    w.Timer4.set_enabled(true);
    if (!send_awaited_request(w, frame, request)) return false;
    w.transport.send_failed = false;
    return true;
}

bool resend_on_own_connect(MainWindow& w) {
    // These are copied because send_awaited_request reassigns outstanding and outstanding_frame
    // from its arguments, which therefore must not refer to those same fields.
    const OutstandingRequest request = w.transport.outstanding;
    if (!is_setup_page_request(request.kind) && !is_mapping_page_request(request.kind)) {
        return false;
    }
    const std::vector<std::uint8_t> frame = w.transport.outstanding_frame;
    connect_to_meter(w);
    // A bad host or port leaves connection_established false, so nothing is sent. The resent frame
    // takes a new transaction identifier from the restarted numbering.
    return w.transport.connection_established && send_awaited_request(w, frame, request);
}

bool send_awaited_request(MainWindow& w, std::span<const std::uint8_t> frame,
                          OutstandingRequest request) {
    // Only the copy carries the identifier. outstanding_frame keeps the frame as given, so a
    // resend numbers it afresh.
    std::vector<std::uint8_t> numbered(frame.begin(), frame.end());
    request.transaction_id = w.transport.transaction_ids.number_next();
    modbus::set_transaction_id(numbered, request.transaction_id);
    if (!w.sockMain.send(numbered)) return false;
    // A frame written before the connection is up is held by the socket. meter_connected marks it
    // as gone out once the connect comes up.
    request.went_out = w.transport.connection_up;
    w.transport.outstanding = request;
    w.transport.outstanding_frame.assign(frame.begin(), frame.end());
    // This makes end_connection reset rather than close the connection, until meter_answered
    // clears the flag.
    w.transport.request_unanswered = true;
    return true;
}

}  // namespace tarvik
