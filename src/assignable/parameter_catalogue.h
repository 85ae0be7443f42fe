#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tarvik {

// The parameters a user assignable register can carry, in register order. A selector's list
// index on the mapping page is the catalogue index.
inline constexpr int parameter_catalogue_size = 450;
inline constexpr int mapping_row_count = 20;

// The input-register offset of each entry: the first of the two registers holding its value.
const std::array<int, parameter_catalogue_size>& parameter_offsets();

// The texts the selectors list, entry k at list index k, held once for all twenty selectors;
// a row's own departures from them are in selector_overrides.
const std::shared_ptr<const std::vector<std::string>>& selector_texts();

// The entries that the selector of `row` (1 to 20) shows otherwise than selector_texts, by
// list index.
std::map<int, std::string> selector_overrides(int row);

}  // namespace tarvik
