#pragma once

#include <cstdint>
#include <string>

namespace tarvik {

struct MainWindow;

// The value every register pair holding a NaN or an infinity decodes to.
inline constexpr double not_a_number_value = 9999999999.0;

// Decodes a big-endian IEEE 754 single held in two registers, x1 the most significant byte,
// rounded to 7 significant digits as the meter's values are shown.
double IEEE32toDouble(std::uint8_t x1, std::uint8_t x2, std::uint8_t x3, std::uint8_t x4);

// Narrows a typed value to a single and stores its bytes in I1 (most significant) to I4.
// Throws std::overflow_error, leaving I1 to I4 unchanged, when it exceeds the single's range.
void DoubleToIEEE32(MainWindow& w, double dValue);

// num / 2^shifts, truncated; the high byte of a register offset with its low byte cleared.
// Throws std::overflow_error when the quotient is outside 0 to 255.
std::uint8_t rshft(std::int16_t num, std::uint8_t shifts);

// The reply decoder's byte cursor: the next position, wrapping to 0 past reply_byte_count.
std::uint8_t addone(MainWindow& w);

// The text a decoded value shows as in the tables, the setup box and the log: up to 15
// significant digits, scientific notation below 1E-4 and from 1E15 on, in any locale.
std::string value_text(double value);

}  // namespace tarvik
