#include "modbus/request_frames.h"

namespace tarvik::modbus {

ReadRequest read_request(std::uint8_t function, std::uint16_t start, std::uint8_t count) {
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

}  // namespace tarvik::modbus
