#pragma once

#include <optional>

#include "tables/parameter_table.h"

namespace tarvik {

// A catalogue entry's input-register offset and the value cell of tab 7's table where that
// entry's value is shown.
struct RegisterAddress {
    int offset = 0;
    TableCell cell;
};

// The catalogue index that an assignment word names, and the entry's tab-7 value cell.
struct ComboAddress {
    int index = 0;
    TableCell cell;
};

// Catalogue index -> offset and cell; none outside 0 to 449 (a selector without a choice is -1).
std::optional<RegisterAddress> get_3x_register_address(int index);

// Assignment word (an input-register offset) -> catalogue index and cell; none for a word that
// no entry has: an unassigned offset, an odd one, one past the catalogue or a negative one.
std::optional<ComboAddress> get_3x_combo_address(int word);

}  // namespace tarvik
