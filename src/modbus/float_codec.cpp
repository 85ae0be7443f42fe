/*
 * Converts between Modbus register bytes and doubles, and formats values as text. Decoding reads
 * big-endian IEEE singles and rounds them to 7 significant digits through a text round trip.
 * Encoding narrows a double to a single and splits it into four bytes.
 */
#include "modbus/float_codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace tarvik::modbus {

namespace {

std::string to_chars_text(double value, int precision) {
    // 64 characters hold any double in general format at 15 digits.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, precision);
    return {buffer.data(), result.ptr};
}

}  // namespace

double IEEE32toDouble(std::uint8_t x1, std::uint8_t x2, std::uint8_t x3, std::uint8_t x4) {
    const auto bits = static_cast<std::uint32_t>(x1) << 24 | static_cast<std::uint32_t>(x2) << 16 |
                      static_cast<std::uint32_t>(x3) << 8 | x4;
    const float single = std::bit_cast<float>(bits);
    // NaN and both infinities all map to the one sentinel value.
    if (!std::isfinite(single)) return not_a_number_value;
    // Rounding through text drops the single's binary tail. For example, 0.1f is
    // 0.100000001490116..., and 7 digits give "0.1", which parses back to exactly 0.1.
    const std::string text = to_chars_text(static_cast<double>(single), 7);
    double decoded = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), decoded);
    // If the text does not parse, the value falls back to 0.
    return parsed.ec == std::errc() ? decoded : 0.0;
}

std::vector<double> decode_register_values(std::span<const std::uint8_t> data,
                                           std::size_t register_count) {
    std::vector<double> values;
    values.reserve(register_count / 2);
    // It stops at whichever runs out first. For example, 5 registers with 20 data bytes give two
    // values, because byte 8 plus 4 exceeds 10.
    for (std::size_t at = 0; at + 4 <= 2 * register_count && at + 4 <= data.size(); at += 4) {
        values.push_back(IEEE32toDouble(data[at], data[at + 1], data[at + 2], data[at + 3]));
    }
    return values;
}

std::array<std::uint8_t, 4> DoubleToIEEE32(double dValue) {
    const auto single = static_cast<float>(dValue);
    // Only a finite double that overflows the single throws; an infinity or NaN passes through.
    if (std::isinf(single) && !std::isinf(dValue)) {
        throw std::overflow_error("value out of the single-precision range");
    }
    const auto bits = std::bit_cast<std::uint32_t>(single);
    return {static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
            static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)};
}

std::string value_text(double value) {
    // This also covers -0, which would otherwise print as "-0".
    if (value == 0) return "0";
    std::string text = to_chars_text(value, 15);
    // An upper-case E, as in 1E-05; the exponent has two digits at least.
    std::ranges::replace(text, 'e', 'E');
    return text;
}

}  // namespace tarvik::modbus
