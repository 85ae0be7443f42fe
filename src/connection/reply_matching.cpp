/*
 * Classifies a whole Modbus TCP frame against the outstanding request. A frame that is too short,
 * too long, or has nonzero transaction or protocol identifiers is a mismatch. The request's
 * function with the top bit set, at exactly nine bytes, is an exception reply. Anything else must
 * repeat the function, with a byte count of twice the register count.
 */
#include "connection/reply_matching.h"

namespace tarvik {

namespace {

constexpr std::uint8_t exception_bit = 0x80;
// Header, unit, function and the exception code.
constexpr std::size_t exception_reply_size = 9;
// Header, unit, function and the byte count before the register data.
constexpr std::size_t read_reply_header_size = 9;

bool identifiers_are_zero(std::span<const std::uint8_t> frame) {
    return frame[0] == 0 && frame[1] == 0 && frame[2] == 0 && frame[3] == 0;
}

}  // namespace

ReplyVerdict match_reply(const OutstandingRequest& request, std::span<const std::uint8_t> frame,
                         std::size_t max_reply_size) {
    if (frame.size() < exception_reply_size || frame.size() > max_reply_size ||
        !identifiers_are_zero(frame)) {
        return ReplyVerdict::mismatch;
    }
    const std::uint8_t function = frame[7];
    if (function == (request.function | exception_bit)) {
        return frame.size() == exception_reply_size ? ReplyVerdict::exception
                                                    : ReplyVerdict::mismatch;
    }
    // For 40 registers that is 80 data bytes: byte 8 must read 80 and the frame must be 9 + 80 =
    // 89 bytes long.
    const std::size_t data_bytes = 2U * request.registers;
    const bool whole_read_reply = function == request.function && frame[8] == data_bytes &&
                                  frame.size() == read_reply_header_size + data_bytes;
    return whole_read_reply ? ReplyVerdict::answer : ReplyVerdict::mismatch;
}

}  // namespace tarvik
