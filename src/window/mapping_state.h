#pragma once

#include <array>
#include <cstdint>

namespace tarvik {

// The user assignable registers: the assignment words last read back from the meter, and the
// mapping page's rows and READ.
struct MappingState {
    // READ's reply is awaited; its words then go into the selectors while uar_fill_selectors is
    // set.
    bool uar_read_pending = false;
    std::array<std::uint16_t, 21> uar_assignments{};
    // Words have been read from the meter the address and port name.
    bool uar_assignments_known = false;
    // The words were read for the mapped read to come: they place its values, on whatever
    // connection it goes out. Each mapped read spends them, so every cycle reads them afresh.
    bool uar_assignments_for_mapped_read = false;
    bool uar_fill_selectors = false;

    // Twice the number of ticked rows: the byte count of WRITE's frame.
    std::uint8_t uar_byte_count = 0;
    // A refused tick is being undone: the untick it raises leaves the count alone.
    bool uar_check_reverting = false;
};

}  // namespace tarvik
