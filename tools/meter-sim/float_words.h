#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <span>

namespace meter_sim {

// The meter sends a float as IEEE 754 single precision, high word first.
inline std::array<std::uint16_t, 2> float_to_words(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return {static_cast<std::uint16_t>(bits >> 16), static_cast<std::uint16_t>(bits & 0xFFFF)};
}

inline float float_from_bytes(std::span<const std::uint8_t, 4> bytes) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(bytes[0]) << 24 |
                                static_cast<std::uint32_t>(bytes[1]) << 16 |
                                static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3]);
}

}  // namespace meter_sim
