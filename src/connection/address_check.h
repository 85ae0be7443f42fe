#pragma once

#include <cstdint>

namespace tarvik {

struct MainWindow;

// What the callers of the check keep in ipaddress_check for a valid address.
inline constexpr std::uint8_t valid_ipaddress_check = 255;

// True when the address box holds four numbers from 0 to 255 separated by "." (read as
// decimals: "010" is 10). For an empty box on a measurement tab it also asks for an address and
// disables CONNECT until one is typed.
bool ipaddress_value_check(MainWindow& w);

}  // namespace tarvik
