#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

// One setup parameter of tab 0: a float in the holding-register pair at `address`. The index is
// also its list index in the selector Combo1.
struct SetupParameter {
    int index = 0;
    std::string_view name;
    std::uint8_t address = 0;
};

inline constexpr int setup_parameter_count = 84;
inline constexpr int password_parameter_index = 29;

const std::array<SetupParameter, setup_parameter_count>& setup_parameter_catalogue();

// The address of the parameter at `index`; none outside 0 to 83.
std::optional<std::uint8_t> setup_parameter_address(int index);

// The same lookup for the index written as decimal text ("29"), as write_4x receives it; none
// for a text that is not a whole number.
std::optional<std::uint8_t> setup_parameter_address_from_text(std::string_view parameter_4x);

// The 84 names in index order, as Combo1 lists them.
std::vector<std::string> setup_selector_texts();

}  // namespace tarvik
