#pragma once

#include <string_view>

namespace tarvik {

// The fixed caption of mapping row `row` (1 to 20), Label16 to Label35: the first input register
// of that row's value in the mapped read. Throws std::out_of_range for another row.
std::string_view mapping_row_caption(int row);

}  // namespace tarvik
