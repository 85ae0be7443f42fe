#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace meter_sim {

// The fields of a register request that decide how the meter answers it.
struct ModbusRequest {
    std::uint8_t function = 0;
    std::uint16_t address = 0;
    std::uint16_t count = 0;
    std::span<const std::uint8_t> values;  // the register bytes a write carries

    bool writes(std::uint16_t first, std::uint16_t length) const;
};

// Reads the function code, start address, register count and written bytes that follow the
// frame header. The request refers to the frame's bytes.
ModbusRequest parse_request(std::span<const std::uint8_t> frame, int header_length);

// The exception code the meter answers a request outside its register layout with, in the
// order Modbus checks them: function, then quantity, then address.
std::optional<std::uint8_t> refusal_for(const ModbusRequest& request);

}  // namespace meter_sim
