#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tarvik {

// Bytes of the meter's 8-bit texts as the program's text: each byte one character of Latin-1.
std::string eight_bit_text(std::span<const std::uint8_t> bytes);

}  // namespace tarvik
