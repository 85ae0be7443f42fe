#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvik {

// A part of a dotted address: digits only, read as a decimal number, so "010" is 10.
std::optional<std::uint8_t> parse_octet(std::string_view part);

// Four octets separated by "."; nullopt for anything else.
std::optional<std::array<std::uint8_t, 4>> parse_dotted_address(std::string_view text);

// The address as the socket is given it: "010.001.000.009" becomes "10.1.0.9", so no layer
// below can read a leading zero as octal.
std::string dotted_address_text(const std::array<std::uint8_t, 4>& octets);

inline constexpr int min_tcp_port = 1;
inline constexpr int max_tcp_port = 65535;

// A TCP port typed in the port box: digits only, from 1 to 65535.
std::optional<int> parse_port(std::string_view text);

}  // namespace tarvik
