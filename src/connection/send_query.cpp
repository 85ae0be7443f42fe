/*
 * Builds and sends one request on sockMain: a one-byte discovery probe, the fixed assignment-word
 * read, or a register read built from the caller's start and count. Only a send that succeeds
 * becomes the outstanding request. It carries the tab, block index and list position it was made
 * from, so its reply or failure can be matched to its block. A send that fails goes to
 * recover_from_send_failure instead.
 */
#include "connection/send_query.h"

#include <algorithm>
#include <span>

#include "connection/main_window.h"
#include "connection/meter_connection.h"
#include "connection/modbus_frames.h"
#include "connection/send_failure.h"
#include "connection/value_codec.h"

namespace tarvik {

namespace {

constexpr int device_search_timeout_ms = 10000;

// Sends only the first read_request_size bytes of the 19-byte frame.
std::span<const std::uint8_t> request_bytes(const std::array<std::uint8_t, 19>& frame) {
    return {frame.data(), read_request_size};
}

void send_discovery_probe(MainWindow& w) {
    w.query_frame[0] = discovery_probe;
    open_discovery_socket(w);
    if (!w.sockMain.send(std::span(w.query_frame.data(), 1))) {
        w.Form6.form.set_visible(true);
        return;
    }
    // The search waits 10 s on Timer3; a probe that could not be sent shows Form6 instead and arms
    // no timer.
    w.Timer3.set_interval(device_search_timeout_ms);
    w.Timer3.set_enabled(true);
}

void send_assignment_word_read(MainWindow& w) {
    std::copy(uar_map_read_request.begin(), uar_map_read_request.end(), w.uar_read_frame.begin());
    w.length = uar_assignment_word_count;
    if (!w.sockMain.send(request_bytes(w.uar_read_frame))) {
        recover_from_send_failure(w, RequestKind::assignment_words);
        return;
    }
    w.send_failed = false;
    w.transport.outstanding = {.kind = RequestKind::assignment_words,
                               .function = read_holding_registers,
                               .registers = uar_assignment_word_count};
}

void send_read_request(MainWindow& w, std::int16_t start, std::uint8_t count) {
    const std::uint8_t function =
        w.holding_register_request ? read_holding_registers : read_input_registers;
    const RequestKind kind =
        function == read_input_registers ? RequestKind::poll_block : RequestKind::holding_read;
    constexpr std::array<std::uint8_t, 7> header{0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x01};
    std::copy(header.begin(), header.end(), w.query_frame.begin());
    w.query_frame[7] = function;
    // Watched from before the first byte goes out, for as long as its caller set.
    w.Timer4.set_enabled(true);
    // Byte 8 takes start's high byte and byte 9 its low byte. Byte 10, the count's high byte, is
    // always 0, so a read asks for at most 255 registers.
    w.query_frame[8] = rshft(static_cast<std::int16_t>(start & 0xFF00), 8);
    w.query_frame[9] = static_cast<std::uint8_t>(start & 0xFF);
    w.query_frame[10] = 0;
    w.query_frame[11] = count;
    if (!w.sockMain.send(request_bytes(w.query_frame))) {
        recover_from_send_failure(w, kind);
        return;
    }
    w.send_failed = false;
    // block and first_row let the reply and failure steps move the poll on only while
    // poll_block_index still names this block.
    w.transport.outstanding = {.kind = kind,
                               .function = function,
                               .registers = count,
                               .tab = w.SSTab1.tab(),
                               .block = w.poll_block_index,
                               .first_row = w.list_row,
                               .value_column = w.list_value_column};
}

}  // namespace

// device_search_mode wins over a pending assignment-word read. The start and length are used only
// by the register read.
void send_query(MainWindow& w, std::int16_t passing_starting_address, std::uint8_t passing_length) {
    if (w.device_search_mode) {
        send_discovery_probe(w);
    } else if (w.uar_read_pending) {
        send_assignment_word_read(w);
    } else {
        send_read_request(w, passing_starting_address, passing_length);
    }
}

}  // namespace tarvik
