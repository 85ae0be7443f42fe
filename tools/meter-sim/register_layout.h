#pragma once

#include <array>
#include <cstdint>

namespace meter_sim {

// A run of consecutive registers a request may read or write in one go.
struct RegisterBlock {
    std::uint16_t first;
    std::uint16_t count;

    constexpr int end() const { return first + count; }
    constexpr bool contains(int address, int length) const {
        return address >= first && address + length <= end();
    }
};

// Input registers (function 4).
inline constexpr RegisterBlock measurement_floats{0x0000, 0x0400};
inline constexpr RegisterBlock mapped_values{0x2200, 0x0028};

// Holding registers (functions 3 and 16). The setup floats run from 0x0002 to 0x00DB; the block
// reaches up to the network parameters so that spare setup registers answer zero, not fail.
inline constexpr RegisterBlock setup_parameters{0x0000, 0x0168};
inline constexpr RegisterBlock network_parameters{0x0168, 0x0010};
inline constexpr RegisterBlock assignment_words{0x2200, 0x0014};

inline constexpr std::uint16_t password_register = 0x0046;

inline constexpr std::array input_blocks{measurement_floats, mapped_values};
inline constexpr std::array holding_blocks{setup_parameters, network_parameters, assignment_words};
// The network parameters take only a write of the whole block.
inline constexpr std::array writable_blocks{setup_parameters, assignment_words};

}  // namespace meter_sim
