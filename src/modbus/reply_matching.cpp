#include "modbus/reply_matching.h"

#include <array>
#include <string>

#include "modbus/request_frames.h"

namespace tarvik::modbus {

namespace {

constexpr std::uint8_t exception_bit = 0x80;
// Header, unit, function and the exception code.
constexpr std::size_t exception_reply_size = 9;
// Header, unit, function and the byte count before the register data.
constexpr std::size_t read_reply_header_size = 9;
// Header, unit, function, start address and quantity.
constexpr std::size_t write_echo_size = 12;

constexpr std::array<std::string_view, 5> named_exception_texts{
    "Exception : 01 Illegal Function",   "Exception : 02 Illegal Data Address",
    "Exception : 03 Illegal Data Value", "Exception : 04 Slave Device Failure ",
    "Exception : 05 Slave Device Busy",
};

// Every code a frame can carry: the named ones, the others as the frame shows them.
std::array<std::string, 256> all_exception_texts() {
    constexpr std::string_view hex_digits = "0123456789ABCDEF";
    std::array<std::string, 256> texts;
    for (std::size_t code = 0; code < texts.size(); ++code) {
        texts[code] = std::string("Exception : ") + hex_digits[code >> 4] + hex_digits[code & 0xF];
    }
    for (std::size_t k = 0; k < named_exception_texts.size(); ++k) {
        texts[k + 1] = named_exception_texts[k];
    }
    return texts;
}

// Protocol identifier 0 and the unit the request went to; the transaction identifier is the
// numbering's to judge.
bool header_is_ours(std::span<const std::uint8_t> frame) {
    return frame[2] == 0 && frame[3] == 0 && frame[6] == unit_identifier;
}

}  // namespace

ReplyVerdict match_reply(const ExpectedReply& expected, std::span<const std::uint8_t> frame) {
    if (frame.size() < exception_reply_size || !header_is_ours(frame)) {
        return ReplyVerdict::mismatch;
    }
    const std::uint8_t function = frame[7];
    if (function == (expected.function | exception_bit)) {
        return frame.size() == exception_reply_size ? ReplyVerdict::exception
                                                    : ReplyVerdict::mismatch;
    }
    if (expected.function == write_multiple_registers) {
        const bool echo = function == write_multiple_registers && frame.size() == write_echo_size &&
                          (frame[8] << 8 | frame[9]) == expected.write_address &&
                          (frame[10] << 8 | frame[11]) == expected.registers;
        return echo ? ReplyVerdict::answer : ReplyVerdict::mismatch;
    }
    const std::size_t data_bytes = 2U * expected.registers;
    const bool whole_read_reply = function == expected.function && frame[8] == data_bytes &&
                                  frame.size() == read_reply_header_size + data_bytes;
    return whole_read_reply ? ReplyVerdict::answer : ReplyVerdict::mismatch;
}

std::string_view exception_text(std::uint8_t code) {
    static const std::array<std::string, 256> texts = all_exception_texts();
    return texts[code];
}

}  // namespace tarvik::modbus
