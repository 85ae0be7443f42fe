/*
 * Implements LogFixture's scripted meter on the window's virtual clock. Time moves in steps of at
 * most 10 ms; after each step the running saves are finished and delayed replies that are due are
 * delivered. Then each frame the window sent since the last look is taken in order and answered at
 * once, queued for 12 s, or ignored, according to the Pace asked for. The seen_ index into the
 * socket's sent frames is shared by every path, so a frame handed to a test unanswered is not
 * answered by the meter afterwards.
 */
#include "log/log_fixture.h"

#include <algorithm>
#include <stdexcept>

#include "support/running_saves.h"
#include "tables/measurement_tabs.h"
#include "window/main_window.h"

namespace tarvik::testing {

namespace {

constexpr std::int64_t meter_step_ms = 10;
// Each request met slowly is delivered this long after it was taken.
constexpr std::int64_t slow_answer_ms = 12'000;
// Far longer than any scan: a block that is never asked for fails the test instead of hanging it.
constexpr std::int64_t longest_wait_ms = 3 * 3'600'000;

// A Modbus TCP read-input-registers request: a 7-byte header, function code 4, then start address
// and count, 12 bytes in all.
bool is_poll(const Frame& request) {
    return request.size() == 12 && request[7] == 4;
}

}  // namespace

int start_offset(const Frame& poll) {
    // The start address is big-endian in bytes 8 and 9: 0x02 then 0x26 gives 550, tab 1's last
    // block.
    return poll[8] << 8 | poll[9];
}

Frame reply_with_first_value(const Frame& request, float value) {
    Frame reply = meter_reply(request);
    const std::vector<std::uint8_t> bytes = float_bytes(value);
    // The first register's value begins at byte 9, after the header, the function code and the
    // byte count, so only that value changes.
    std::copy(bytes.begin(), bytes.end(), reply.begin() + 9);
    return reply;
}

LogFixture::LogFixture() {
    select_tab(tab_read_only_3x);
    w.txtHost.set_text(meter_address);
}

void LogFixture::select_tab(int tab) {
    w.SSTab1.set_tab(tab);
}

void LogFixture::retype_address() {
    const std::string address = meter_address;
    // Two edits, the address shortened by one character and then whole again, so the box sees a
    // change although its text ends as it was.
    w.txtHost.set_text(address.substr(0, address.size() - 1));
    w.txtHost.set_text(address);
}

void LogFixture::connect() {
    // The caption shows which action the click takes, so connect cannot act as a disconnect or the
    // other way round.
    ASSERT_NE(w.cmdConnect.caption(), "DISCONNECT");
    w.cmdConnect.click();
}

void LogFixture::disconnect() {
    ASSERT_EQ(w.cmdConnect.caption(), "DISCONNECT");
    w.cmdConnect.click();
    wait_for_saves();
}

XlsBook LogFixture::disconnect_and_read() {
    // Read before the click, so the file read is the one the box named while the log was open.
    const std::filesystem::path file = location();
    disconnect();
    return read_log(file);
}

void LogFixture::run_meter(std::int64_t ms) {
    play(ms, Pace::at_once);
}

void LogFixture::run_slow_meter(std::int64_t ms) {
    play(ms, Pace::slowly);
}

void LogFixture::run_silent_meter(std::int64_t ms) {
    play(ms, Pace::never);
}

Frame LogFixture::run_meter_until_asked(int offset, Pace pace) {
    return run_meter_until(
        [offset](const Frame& request) {
            return is_poll(request) && start_offset(request) == offset;
        },
        pace);
}

Frame LogFixture::run_meter_until_polled() {
    return run_meter_until(is_poll, Pace::at_once);
}

Frame LogFixture::run_meter_until(const std::function<bool(const Frame&)>& awaited, Pace pace) {
    // At most three hours of virtual time, then a throw, so a poll that never comes ends the test.
    const std::int64_t give_up = loop.elapsed_ms() + longest_wait_ms;
    while (loop.elapsed_ms() < give_up) {
        // The awaited frame is counted as seen and returned unanswered; frames before it are met
        // at the given pace.
        while (seen_ < socket.sent.size()) {
            const Frame request = socket.sent[seen_++];
            if (awaited(request)) return request;
            take_request(request, pace);
        }
        step(meter_step_ms);
    }
    throw std::runtime_error("the request awaited was never sent");
}

Frame LogFixture::run_scans(int scans) {
    Frame request = run_meter_until_asked(tab1_first_block);
    // Each pass answers a first-block poll and runs until the next one, which is one whole scan;
    // with zero scans the next first-block poll is returned as it is.
    for (int scan = 0; scan < scans; ++scan) {
        answer(request);
        request = run_meter_until_asked(tab1_first_block);
    }
    return request;
}

void LogFixture::answer(const Frame& request) {
    socket.deliver(meter_reply(request));
}

void LogFixture::answer(const Frame& request, const Frame& reply) {
    socket.deliver(answering(request, reply));
}

Frame LogFixture::take_last_request() {
    // Marking every sent frame as seen keeps the meter from answering the one handed to the test,
    // or any frame before it.
    seen_ = socket.sent.size();
    return socket.sent.back();
}

std::vector<std::string> LogFixture::log_messages() const {
    std::vector<std::string> texts;
    for (const ShownWarning& shown : dialogs.shown) {
        // Only dialogs captioned Measurement log count; the window's other warnings are left out.
        if (shown.caption == "Measurement log") texts.push_back(shown.text);
    }
    return texts;
}

bool LogFixture::told(const std::string& part) const {
    return std::ranges::any_of(log_messages(), [&](const std::string& message) {
        return message.find(part) != std::string::npos;
    });
}

void LogFixture::play(std::int64_t ms, Pace pace) {
    const std::int64_t end = loop.elapsed_ms() + ms;
    // Requests already sent are taken before the clock moves, so playing zero milliseconds still
    // meets them.
    take_requests(pace);
    while (loop.elapsed_ms() < end) {
        // The last step is shortened to end exactly on time: 25 ms runs as 10, 10 and 5.
        step(std::min(meter_step_ms, end - loop.elapsed_ms()));
        take_requests(pace);
    }
}

void LogFixture::step(std::int64_t ms) {
    loop.advance(ms);
    // A save takes moments, the time between saves most of a minute: the virtual clock must
    // not run ahead of the save thread, or what a save holds would depend on how fast it ran.
    finish_running_saves(w);
    deliver_due_replies();
}

void LogFixture::take_requests(Pace pace) {
    while (seen_ < socket.sent.size()) take_request(socket.sent[seen_++], pace);
}

void LogFixture::take_request(const Frame& request, Pace pace) {
    // Frames of any other length are not polls and get no answer.
    if (request.size() != 12) return;
    switch (pace) {
        case Pace::at_once:
            answer(request);
            break;
        case Pace::slowly:
            delayed_.push_back(
                {meter_reply(request), loop.elapsed_ms() + slow_answer_ms, socket.closes});
            break;
        case Pace::never:
            break;
    }
}

void LogFixture::deliver_due_replies() {
    // Replies are queued in asking order with the same delay, so due times never decrease and
    // delivery can stop at the first reply not yet due.
    while (!delayed_.empty() && delayed_.front().due_ms <= loop.elapsed_ms()) {
        const DelayedReply due = delayed_.front();
        delayed_.erase(delayed_.begin());
        // A reply is dropped when the connection has closed since it was asked for.
        if (due.closes_when_asked == socket.closes) socket.deliver(due.reply);
    }
}

const std::vector<std::string>& first_block_labels() {
    // Twenty labels in each block, in the order their values are logged.
    static const std::vector<std::string> labels{
        "Volts1", "Volts2", "Volts3", "Current1", "Current2",     "Current3",    "Watt1",
        "Watt2",  "Watt3",  "VA1",    "VA2",      "VA3",          "VAR1",        "VAR2",
        "VAR3",   "PF1",    "PF2",    "PF3",      "Phase Angle1", "Phase Angle2"};
    return labels;
}

const std::vector<std::string>& second_block_labels() {
    static const std::vector<std::string> labels{
        "Phase Angle3", "Volts Avg", "Volts Sum", "Current Avg",   "Current Sum",
        "Watts Avg",    "Watts Sum", "VA Avg",    "VA Sum",        "VAr Avg",
        "VAr Sum",      "PF Avg",    "PF Sum",    "Ph. Angle Avg", "Ph. Angle Sum",
        "Frequency",    "Wh Import", "Wh Export", "VArh Import",   "VArh Export"};
    return labels;
}

}  // namespace tarvik::testing
