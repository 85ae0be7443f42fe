#pragma once

#include <array>
#include <cstdint>

namespace tarvik {

inline constexpr std::uint8_t read_holding_registers = 3;
inline constexpr std::uint8_t read_input_registers = 4;

// Every request frame starts alike: transaction and protocol identifiers 0, then the length.
inline constexpr std::size_t read_request_size = 12;

// Function 3, the 20 user assignable register words at holding register 0x2200.
inline constexpr std::array<std::uint8_t, read_request_size> uar_map_read_request{
    0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x01, 0x03, 0x22, 0x00, 0x00, 0x14};

// Function 4, the 40 mapped value registers at input register 0x2200.
inline constexpr std::array<std::uint8_t, read_request_size> mapped_read_request{
    0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x01, 0x04, 0x22, 0x00, 0x00, 0x28};

inline constexpr std::uint8_t uar_assignment_word_count = 20;
inline constexpr std::uint8_t mapped_value_register_count = 40;

// The device search's probe: the byte "D" to every meter on the network, at UDP port 30303.
inline constexpr std::uint8_t discovery_probe = 0x44;
inline constexpr const char* discovery_address = "255.255.255.255";
inline constexpr int discovery_port = 30303;

}  // namespace tarvik
