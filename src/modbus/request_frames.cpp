/*
 * Builds Modbus TCP request frames: a seven-byte header followed by the function's fields, all
 * high byte first. The header holds the transaction identifier (left 0), protocol 0, the length
 * and the unit. Reads come out as fixed 12-byte arrays; writes come out as vectors sized to their
 * data.
 */
#include "modbus/request_frames.h"

#include <algorithm>

namespace tarvik::modbus {

ReadRequest read_request(std::uint8_t function, std::uint16_t start, std::uint8_t count) {
    // Length 6 counts the unit, the function, two address bytes and two quantity bytes, and the
    // quantity's high byte is always 0. Example: function 4, start 0x2200 and count 40 end the
    // frame with 22 00 00 28.
    return {0x00,
            0x00,
            0x00,
            0x00,
            0x00,
            0x06,
            unit_identifier,
            function,
            static_cast<std::uint8_t>(start >> 8),
            static_cast<std::uint8_t>(start & 0xFF),
            0x00,
            count};
}

std::vector<std::uint8_t> write_request(std::uint16_t start, std::span<const std::uint8_t> data) {
    // Unit, function, address, quantity and byte count precede the data.
    constexpr std::size_t fields_after_length = 7;
    // Example: 8 data bytes give length 15, 4 registers, byte count 8 and a 21-byte frame, with 13
    // header bytes before the data.
    const std::size_t length = fields_after_length + data.size();
    const std::size_t registers = data.size() / 2;
    std::vector<std::uint8_t> frame{0x00,
                                    0x00,
                                    0x00,
                                    0x00,
                                    static_cast<std::uint8_t>(length >> 8),
                                    static_cast<std::uint8_t>(length & 0xFF),
                                    unit_identifier,
                                    write_multiple_registers,
                                    static_cast<std::uint8_t>(start >> 8),
                                    static_cast<std::uint8_t>(start & 0xFF),
                                    static_cast<std::uint8_t>(registers >> 8),
                                    static_cast<std::uint8_t>(registers & 0xFF),
                                    static_cast<std::uint8_t>(data.size())};
    const std::size_t header_size = frame.size();
    frame.resize(header_size + data.size());
    std::copy(data.begin(), data.end(), frame.begin() + static_cast<std::ptrdiff_t>(header_size));
    return frame;
}

}  // namespace tarvik::modbus
