/*
 * Decodes the fields of a Modbus request and picks the exception the register layout calls for.
 * parse_request reads the function, address and count that follow the frame header, plus the value
 * bytes of a function 16 write. refusal_for refuses any function but 3, 4 and 16 first, then a
 * count outside the libmodbus limits, then a range that no single register block holds.
 */
#include "modbus_request.h"

#include <modbus.h>

#include <algorithm>

#include "register_layout.h"

namespace meter_sim {

namespace {

// The function (1 byte), address (2), count (2) and byte count (1) come first, so the written
// bytes start 6 bytes after the header.
constexpr std::size_t write_header_length = 6;  // function, address, count, byte count

// The range must lie inside one block: 0x0160 x16 runs from the setup block into the network
// parameters and is refused.
bool in_one_block(std::span<const RegisterBlock> blocks, const ModbusRequest& request) {
    return std::ranges::any_of(blocks, [&](const RegisterBlock& block) {
        return block.contains(request.address, request.count);
    });
}

// Only function 16 reaches the default, because refusal_for refuses every other function first.
// The network parameters are writable only as 0x0168 x16.
bool allowed(const ModbusRequest& request) {
    switch (request.function) {
        case MODBUS_FC_READ_INPUT_REGISTERS:
            return in_one_block(input_blocks, request);
        case MODBUS_FC_READ_HOLDING_REGISTERS:
            return in_one_block(holding_blocks, request);
        default:
            return in_one_block(writable_blocks, request) ||
                   (request.address == network_parameters.first &&
                    request.count == network_parameters.count);
    }
}

}  // namespace

// Tests overlap of the half-open ranges [address, address + count) and [first, first + length).
// For example, 0x40 x7 overlaps the Password pair at 0x46 because 0x40 < 0x48 and 0x46 < 0x47.
bool ModbusRequest::writes(std::uint16_t first, std::uint16_t length) const {
    return function == MODBUS_FC_WRITE_MULTIPLE_REGISTERS && address < first + length &&
           first < address + count;
}

ModbusRequest parse_request(std::span<const std::uint8_t> frame, int header_length) {
    const auto at = static_cast<std::size_t>(header_length);
    // Bytes past the end of the frame read as 0, so a truncated frame yields zero fields instead
    // of a read beyond it.
    const auto byte_at = [&](std::size_t index) -> std::uint16_t {
        return index < frame.size() ? frame[index] : 0;
    };
    ModbusRequest request{static_cast<std::uint8_t>(byte_at(at)),
                          static_cast<std::uint16_t>(byte_at(at + 1) << 8 | byte_at(at + 2)),
                          static_cast<std::uint16_t>(byte_at(at + 3) << 8 | byte_at(at + 4)),
                          {}};
    if (request.function == MODBUS_FC_WRITE_MULTIPLE_REGISTERS &&
        frame.size() > at + write_header_length) {
        request.values = frame.subspan(at + write_header_length);
    }
    return request;
}

std::optional<std::uint8_t> refusal_for(const ModbusRequest& request) {
    switch (request.function) {
        case MODBUS_FC_READ_INPUT_REGISTERS:
        case MODBUS_FC_READ_HOLDING_REGISTERS:
            if (request.count < 1 || request.count > MODBUS_MAX_READ_REGISTERS) {
                return MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE;
            }
            break;
        case MODBUS_FC_WRITE_MULTIPLE_REGISTERS:
            if (request.count < 1 || request.count > MODBUS_MAX_WRITE_REGISTERS) {
                return MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE;
            }
            break;
        default:
            return MODBUS_EXCEPTION_ILLEGAL_FUNCTION;
    }
    if (!allowed(request)) {
        return MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS;
    }
    return std::nullopt;
}

}  // namespace meter_sim
