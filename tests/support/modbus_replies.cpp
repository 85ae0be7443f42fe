/*
 * Builds the Modbus TCP frames a scripted meter exchanges with the program under test: a 7-byte
 * header of transaction identifier, protocol identifier, length and unit, then the PDU.
 * meter_reply answers a read request from the request's own fields.
 */
#include "support/modbus_replies.h"

#include <bit>
#include <stdexcept>

namespace tarvik::testing {

float register_number_value(int offset) {
    return static_cast<float>(30001 + offset);
}

std::vector<std::uint8_t> float_bytes(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
            static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)};
}

Frame modbus_frame(const std::vector<std::uint8_t>& pdu) {
    // The length counts the unit byte and the PDU. A 2-byte exception PDU gives length 3, sent as
    // 0x00 0x03.
    const std::size_t length = pdu.size() + 1;
    Frame frame{
        0, 0, 0, 0, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length), 1};
    frame.insert(frame.end(), pdu.begin(), pdu.end());
    return frame;
}

Frame read_reply(std::uint8_t function, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> pdu{function, static_cast<std::uint8_t>(data.size())};
    pdu.insert(pdu.end(), data.begin(), data.end());
    return modbus_frame(pdu);
}

Frame exception_reply(std::uint8_t function, std::uint8_t code) {
    // The top bit marks an exception, so function 4 answers as 0x84.
    return modbus_frame({static_cast<std::uint8_t>(function | 0x80), code});
}

Frame numbered(Frame frame, std::uint16_t id) {
    frame[0] = static_cast<std::uint8_t>(id >> 8);
    frame[1] = static_cast<std::uint8_t>(id & 0xFF);
    return frame;
}

Frame answering(const Frame& request, Frame reply) {
    reply[0] = request[0];
    reply[1] = request[1];
    return reply;
}

Frame meter_reply(const Frame& request) {
    if (request.size() != 12) throw std::invalid_argument("not a read request");
    const std::uint8_t function = request[7];
    // Bytes 7 to 11 follow the 7-byte header: the function code, then the big-endian start offset
    // and register count.
    const int start = request[8] << 8 | request[9];
    const int count = request[10] << 8 | request[11];
    std::vector<std::uint8_t> data;
    // Two registers per step. With start 0 and count 4, offsets 0 and 2 give the floats 30001 and
    // 30003, 8 data bytes in all. A holding read at offset 2 gives the words 2 and 3, bytes 00 02
    // 00 03.
    for (int offset = start; offset < start + count; offset += 2) {
        if (function == 4) {
            const auto bytes = float_bytes(register_number_value(offset));
            data.insert(data.end(), bytes.begin(), bytes.end());
        } else {
            for (int word = offset; word < offset + 2; ++word) {
                data.push_back(static_cast<std::uint8_t>(word >> 8));
                data.push_back(static_cast<std::uint8_t>(word));
            }
        }
    }
    return answering(request, read_reply(function, data));
}

}  // namespace tarvik::testing
