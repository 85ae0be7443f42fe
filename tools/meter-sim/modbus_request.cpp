#include "modbus_request.h"

#include <modbus.h>

#include <algorithm>

#include "register_layout.h"

namespace meter_sim {

namespace {

bool in_one_block(std::span<const RegisterBlock> blocks, const ModbusRequest& request) {
    return std::ranges::any_of(blocks, [&](const RegisterBlock& block) {
        return block.contains(request.address, request.count);
    });
}

}  // namespace

bool ModbusRequest::is_read() const {
    return function == MODBUS_FC_READ_HOLDING_REGISTERS ||
           function == MODBUS_FC_READ_INPUT_REGISTERS;
}

ModbusRequest parse_request(std::span<const std::uint8_t> frame, int header_length) {
    const auto byte_at = [&](std::size_t index) -> std::uint16_t {
        return index < frame.size() ? frame[index] : 0;
    };
    const auto at = static_cast<std::size_t>(header_length);
    return {static_cast<std::uint8_t>(byte_at(at)),
            static_cast<std::uint16_t>(byte_at(at + 1) << 8 | byte_at(at + 2)),
            static_cast<std::uint16_t>(byte_at(at + 3) << 8 | byte_at(at + 4))};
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
    const auto blocks = request.function == MODBUS_FC_READ_INPUT_REGISTERS
                            ? std::span<const RegisterBlock>(input_blocks)
                            : std::span<const RegisterBlock>(holding_blocks);
    if (!in_one_block(blocks, request)) {
        return MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS;
    }
    return std::nullopt;
}

}  // namespace meter_sim
