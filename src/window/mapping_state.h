#pragma once

#include <array>
#include <cstdint>

namespace tarvik {

// The user assignable registers: the assignment words last read back from the meter.
struct MappingState {
    bool uar_read_pending = false;
    std::array<std::uint16_t, 21> uar_assignments{};
    bool uar_fill_selectors = false;
};

}  // namespace tarvik
