#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace meter_sim {

// The meter sends a float as IEEE 754 single precision, high word first.
inline std::array<std::uint16_t, 2> float_to_words(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return {static_cast<std::uint16_t>(bits >> 16), static_cast<std::uint16_t>(bits & 0xFFFF)};
}

}  // namespace meter_sim
