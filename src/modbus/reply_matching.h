#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tarvik::modbus {

// The reply a request is answered with: its function code and the registers it asked for or
// wrote; a write (function 16) is answered by the echo of its start address and quantity.
struct ExpectedReply {
    std::uint8_t function = 0;
    std::uint8_t registers = 0;
    std::uint16_t write_address = 0;
};

enum class ReplyVerdict {
    answer,     // the normal reply to the request
    exception,  // the request's exception reply: its function code with the top bit set
    mismatch,   // anything else: another unit or function, a wrong byte count, function 0x80
};

// Whether a whole Modbus TCP frame has the shape of the request's answer, and how, whatever its
// transaction identifier. A frame from another unit (a gateway's answer for another meter)
// answers nothing.
ReplyVerdict match_reply(const ExpectedReply& expected, std::span<const std::uint8_t> frame);

// The exception code of a frame match_reply found to be an exception reply.
inline std::uint8_t exception_code(std::span<const std::uint8_t> frame) {
    return frame[8];
}

// The register data of a frame match_reply found to be the normal answer to a read.
inline std::span<const std::uint8_t> register_data(std::span<const std::uint8_t> frame) {
    return frame.subspan(9);
}

// The text shown for an exception code: "Exception : " and the code as two upper-case hex
// digits, for codes 1 to 5 followed by its name ("Exception : 02 Illegal Data Address").
std::string_view exception_text(std::uint8_t code);

}  // namespace tarvik::modbus
