/*
 * Drives a window against a scripted meter in virtual time. The meter answers read requests as
 * they are sent, stays silent, or refuses connections. `sent_at` is kept parallel to `socket.sent`
 * by `note_send_times`, which stamps each new frame with the loop time at which it was first seen.
 * `answered` marks how many sent frames have been dealt with, so the silent and unreachable runs
 * set it to the end and later answering skips those frames.
 */
#include "polling_fixture.h"

#include <stdexcept>

namespace tarvik::testing {

namespace {

// Virtual time moves in 10 ms steps, so every recorded send time is a multiple of 10 ms.
constexpr std::int64_t meter_step_ms = 10;
// Starting registers at or above this value are not counted as poll block requests by
// `poll_requests`.
constexpr int mapped_value_offset = 0x2200;

}  // namespace

// Builds a Modbus TCP frame: transaction 0, protocol 0, length 6, unit 1, then the function and a
// big-endian start address. Only the low byte of `count` is sent, so counts must stay below 256.
Frame read_request(std::uint8_t function, int start, int count) {
    return {0x00,
            0x00,
            0x00,
            0x00,
            0x00,
            0x06,
            0x01,
            function,
            static_cast<std::uint8_t>(start >> 8),
            static_cast<std::uint8_t>(start),
            0x00,
            static_cast<std::uint8_t>(count)};
}

void PollingFixture::select_tab(int tab) {
    // When the tab is already selected, `set_tab` is not called at all.
    if (w.SSTab1.tab() != tab) w.SSTab1.set_tab(tab);
}

void PollingFixture::connect_on(int tab) {
    select_tab(tab);
    w.txtHost.set_text(meter_address);
    w.cmdConnect.click();
}

void PollingFixture::note_send_times() {
    while (sent_at.size() < socket.sent.size()) sent_at.push_back(loop.elapsed_ms());
}

void PollingFixture::answer_new_requests() {
    note_send_times();
    // Delivering a reply can make the window send its next request straight away. The loop
    // therefore runs until no new frames appear, and it stamps new frames after each delivery.
    // Frames that are not 12 bytes long are passed over without a reply.
    while (answered < socket.sent.size()) {
        const Frame request = socket.sent[answered++];
        if (request.size() == 12) socket.deliver(meter_reply(request));
        note_send_times();
    }
}

void PollingFixture::run_meter(std::int64_t ms) {
    // Frames already sent, such as those sent on connect, are answered before any time passes.
    answer_new_requests();
    for (std::int64_t elapsed = 0; elapsed < ms; elapsed += meter_step_ms) {
        loop.advance(meter_step_ms);
        answer_new_requests();
    }
}

void PollingFixture::run_silent_meter(std::int64_t ms) {
    for (std::int64_t elapsed = 0; elapsed < ms; elapsed += meter_step_ms) {
        loop.advance(meter_step_ms);
        note_send_times();
    }
    // Requests sent during the silence are marked as handled, so a later `run_meter` never answers
    // them late.
    answered = socket.sent.size();
}

void PollingFixture::refuse_connects() {
    // A program that connected again at every refusal would never stop here.
    for (int refusals = 0; socket.connected && refusals < 10; ++refusals) {
        socket.refuse_connection();
    }
}

void PollingFixture::run_unreachable_meter(std::int64_t ms) {
    for (std::int64_t elapsed = 0; elapsed < ms; elapsed += meter_step_ms) {
        loop.advance(meter_step_ms);
        note_send_times();
        refuse_connects();
    }
    answered = socket.sent.size();
}

Frame PollingFixture::send_block_unanswered(int block) {
    answer_new_requests();
    for (int step = 0; step < 10000; ++step) {
        loop.advance(meter_step_ms);
        note_send_times();
        const OutstandingRequest& outstanding = w.transport.outstanding;
        // The window's outstanding request is checked right after each advance and before anything
        // is answered. The matching block's frame is then the last one sent, and marking
        // everything as answered leaves it without a reply. The search gives up after 10000 steps,
        // which is 100 s of virtual time.
        if (outstanding.kind == RequestKind::poll_block && outstanding.block == block) {
            answered = socket.sent.size();
            return socket.sent.back();
        }
        answer_new_requests();
    }
    throw std::runtime_error("block " + std::to_string(block) + " was never asked for");
}

std::vector<PollingFixture::SentRequest> PollingFixture::poll_requests() const {
    std::vector<SentRequest> polls;
    for (std::size_t i = 0; i < socket.sent.size() && i < sent_at.size(); ++i) {
        const Frame& frame = socket.sent[i];
        const bool poll =
            frame.size() == 12 && frame[7] == 4 && (frame[8] << 8 | frame[9]) < mapped_value_offset;
        if (poll) polls.push_back({frame, sent_at[i], i});
    }
    return polls;
}

std::vector<std::pair<int, int>> PollingFixture::value_cells(const ReportList& list) {
    std::vector<std::pair<int, int>> cells;
    // Value columns are 2, 6 and 10, each with its register number two columns to its left. Rows
    // are scanned from 1 up to `row_count()`.
    for (int column : {2, 6, 10}) {
        for (int row = 1; row <= static_cast<int>(list.row_count()); ++row) {
            if (!list.cell(row, column - 2).empty()) cells.emplace_back(row, column);
        }
    }
    return cells;
}

std::size_t PollingFixture::cells_reading_their_register(const ReportList& list) {
    std::size_t count = 0;
    for (const auto& [row, column] : value_cells(list)) {
        // A cell counts only when its text equals the register text beside it.
        if (list.cell(row, column) == list.cell(row, column - 2)) ++count;
    }
    return count;
}

}  // namespace tarvik::testing
