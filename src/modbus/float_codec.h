#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tarvik::modbus {

// The value every register pair holding a NaN or an infinity decodes to.
inline constexpr double not_a_number_value = 9999999999.0;

// Decodes a big-endian IEEE 754 single held in two registers, x1 the most significant byte,
// rounded to 7 significant digits as the meter's values are shown.
double IEEE32toDouble(std::uint8_t x1, std::uint8_t x2, std::uint8_t x3, std::uint8_t x4);

// The values of `register_count` registers of register data, two registers a value, in order.
// A trailing odd register carries no value.
std::vector<double> decode_register_values(std::span<const std::uint8_t> data,
                                           std::size_t register_count);

// Narrows a typed value to a single and returns its four bytes, most significant first.
// Throws std::overflow_error when it exceeds the single's range.
std::array<std::uint8_t, 4> DoubleToIEEE32(double dValue);

// The text a decoded value shows as in the tables, the setup box and the log: up to 15
// significant digits, scientific notation below 1E-4 and from 1E15 on, in any locale.
std::string value_text(double value);

}  // namespace tarvik::modbus
