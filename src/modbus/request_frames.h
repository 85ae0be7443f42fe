#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tarvik::modbus {

inline constexpr std::uint8_t read_holding_registers = 3;
inline constexpr std::uint8_t read_input_registers = 4;
inline constexpr std::uint8_t write_multiple_registers = 16;

// The meter is unit 1. The frames carry transaction identifier 0 here: the transport numbers
// each request as it sends it.
inline constexpr std::uint8_t unit_identifier = 1;

inline constexpr std::size_t read_request_size = 12;
using ReadRequest = std::array<std::uint8_t, read_request_size>;

// A read of `count` registers from `start` with function 3 or 4.
ReadRequest read_request(std::uint8_t function, std::uint16_t start, std::uint8_t count);

// A function 16 write of `data` (two bytes a register, most significant first) from `start`.
std::vector<std::uint8_t> write_request(std::uint16_t start, std::span<const std::uint8_t> data);

// The 20 user assignable register words at holding register 0x2200.
inline constexpr std::uint16_t uar_first_register = 0x2200;
inline constexpr std::uint8_t uar_assignment_word_count = 20;
// The 40 mapped value registers at input register 0x2200: 20 floats.
inline constexpr std::uint8_t mapped_value_register_count = 40;

}  // namespace tarvik::modbus
