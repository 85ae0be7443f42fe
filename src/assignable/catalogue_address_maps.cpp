#include "assignable/catalogue_address_maps.h"

#include <algorithm>

#include "assignable/parameter_catalogue.h"
#include "tables/user_assigned_register_table.h"

namespace tarvik {

std::optional<RegisterAddress> get_3x_register_address(int index) {
    if (index < 0 || index >= parameter_catalogue_size) return std::nullopt;
    return RegisterAddress{parameter_offsets()[static_cast<std::size_t>(index)],
                           table_cell(index, user_assigned_register_rows)};
}

std::optional<ComboAddress> get_3x_combo_address(int word) {
    // The offsets rise with the index, so a binary search finds the one entry that may match.
    const auto& offsets = parameter_offsets();
    const auto found = std::ranges::lower_bound(offsets, word);
    if (found == offsets.end() || *found != word) return std::nullopt;
    const auto index = static_cast<int>(found - offsets.begin());
    return ComboAddress{index, table_cell(index, user_assigned_register_rows)};
}

}  // namespace tarvik
