#pragma once

#include <cstdint>
#include <vector>

#include "support/modbus_replies.h"
#include "support/window_fixture.h"

namespace tarvik::testing {

// A started window and a scripted meter that answers every request the window sends.
class PollingFixture : public WindowFixture {
  protected:
    static constexpr const char* meter_address = "192.168.1.10";

    void select_tab(int tab);
    // Selects `tab` (unless it is selected already), types the meter's address and presses
    // CONNECT.
    void connect_on(int tab);

    // Plays the meter for `ms` of virtual time: each request is answered as soon as it is sent.
    void run_meter(std::int64_t ms);
    // Answers the requests sent since the last answer.
    void answer_new_requests();
    // Lets `ms` pass without answering; requests sent meanwhile stay unanswered.
    void run_silent_meter(std::int64_t ms);
    // The meter is down: each connect the program has issued is refused, as the event loop
    // would tell it after the handler that issued it.
    void refuse_connects();
    // Lets `ms` pass with the meter down: every connect is refused, nothing is answered.
    void run_unreachable_meter(std::int64_t ms);
    // Plays the meter until the poll of `block` of the selected tab has gone out, and leaves
    // that one unanswered. Returns its frame.
    Frame send_block_unanswered(int block);

    // The poll block requests (function 4 below 0x2200) sent so far, with their send times and
    // their places among all frames sent.
    struct SentRequest {
        Frame frame;
        std::int64_t at_ms;
        std::size_t index;
    };
    std::vector<SentRequest> poll_requests() const;
    const Frame& last_sent() const { return socket.sent.back(); }
    // The meter answers the request sent last with `reply`, echoing its transaction identifier.
    void answer_last_sent(const Frame& reply) { socket.deliver(answering(last_sent(), reply)); }

    // The value cells of a measurement table whose register cell is filled, as (row, column).
    static std::vector<std::pair<int, int>> value_cells(const ReportList& list);
    // How many value cells read the register number shown beside them.
    static std::size_t cells_reading_their_register(const ReportList& list);

    std::size_t answered = 0;
    std::vector<std::int64_t> sent_at;

  private:
    void note_send_times();
};

// A 12-byte read request.
Frame read_request(std::uint8_t function, int start, int count);

}  // namespace tarvik::testing
