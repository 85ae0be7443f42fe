/*
 * Judges a frame arriving on a link against the request awaited, first by transaction identifier
 * and the link's history, then by its Modbus/TCP shape. The first reply taken fixes whether the
 * meter echoes identifiers or answers with 0. Once identifiers wrap or foreign bytes arrive, the
 * judge stays tainted and judges nothing more.
 */
#include "fuzz/reply_judge.h"

namespace tarvik::fuzzing {

namespace {

using testing::Frame;

constexpr std::uint8_t exception_bit = 0x80;
constexpr std::uint8_t write_multiple = 16;
constexpr std::size_t exception_size = 9;
constexpr std::size_t read_header_size = 9;
constexpr std::size_t write_echo_size = 12;
// The highest identifier a link can number before it starts again from 1.
constexpr std::uint16_t last_identifier = 0xFFFF;

int word_at(const Frame& frame, std::size_t at) {
    // Big-endian word: bytes 0x01, 0x2C give 300.
    return frame[at] << 8 | frame[at + 1];
}

// The verdict on a frame whose identifier answers the request awaited, by its shape alone.
ReplyVerdict shape_verdict(const Frame& frame, const Frame& request) {
    // The frame must have at least the nine bytes of an exception reply, protocol identifier 0,
    // the request's unit, and a length field that counts the bytes after the first six; a
    // nine-byte exception reply carries length 3.
    const bool ours = frame.size() >= exception_size && word_at(frame, 2) == 0 &&
                      frame[6] == request[6] &&
                      word_at(frame, 4) == static_cast<int>(frame.size()) - 6;
    if (!ours) return ReplyVerdict::invalid;
    const std::uint8_t function = request[7];
    // An exception reply carries the function code with its high bit set: function 3 comes back as
    // 0x83.
    if (frame[7] == (function | exception_bit)) {
        return frame.size() == exception_size ? ReplyVerdict::exception : ReplyVerdict::invalid;
    }
    if (frame[7] != function) return ReplyVerdict::invalid;
    if (function == write_multiple) {
        // A write-multiple reply must echo the request's start address and register count in bytes
        // 8 to 11.
        const bool echo = frame.size() == write_echo_size &&
                          word_at(frame, 8) == word_at(request, 8) &&
                          word_at(frame, 10) == word_at(request, 10);
        return echo ? ReplyVerdict::answer : ReplyVerdict::invalid;
    }
    // A read reply carries two bytes per register asked for: a request for 10 registers needs byte
    // count 20 and 29 bytes in all.
    const std::size_t data_bytes = 2 * static_cast<std::size_t>(word_at(request, 10));
    const bool whole = frame[8] == data_bytes && frame.size() == read_header_size + data_bytes;
    return whole ? ReplyVerdict::answer : ReplyVerdict::invalid;
}

}  // namespace

Judgement LinkJudge::judge(const Frame& frame, const Frame* awaited, bool made_for_awaited,
                           std::uint16_t last_id_sent) {
    if (awaited == nullptr) return {ReplyVerdict::ignored, false};
    // Past the last identifier the numbers come round again: a late reply may then echo the
    // request awaited.
    if (last_id_sent == last_identifier) tainted_ = true;
    // tainted_ is never cleared, so a tainted judge answers unjudged for the rest of its life.
    if (tainted_) return {ReplyVerdict::unjudged, false};
    const int id = testing::transaction_id_of(frame);
    const int awaited_id = testing::transaction_id_of(*awaited);
    if (id == 0 && way_ == MeterWay::echoes_ids) return {ReplyVerdict::invalid, false};
    if (id != 0 && id != awaited_id) {
        // With 12 as the highest identifier sent, identifier 7 counts as a late reply and is
        // dropped, while 40 was never sent and is invalid.
        return {id <= last_id_sent ? ReplyVerdict::dropped : ReplyVerdict::invalid, false};
    }
    const ReplyVerdict verdict = shape_verdict(frame, *awaited);
    const bool taken = verdict == ReplyVerdict::answer || verdict == ReplyVerdict::exception;
    // Only a reply accepted while the way is undecided fixes it; invalid frames leave it
    // undecided.
    if (taken && way_ == MeterWay::undecided) {
        way_ = id == 0 ? MeterWay::answers_zero : MeterWay::echoes_ids;
    }
    // The ambiguous flag is raised only for a reply that was accepted but made for another
    // request.
    return {verdict, taken && !made_for_awaited};
}

}  // namespace tarvik::fuzzing
