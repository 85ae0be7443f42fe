#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarvik {

// The meter's network settings: 16 holding registers from 0x0168, read and written as one
// block of 32 bytes in register order, each register's high byte first.
inline constexpr std::uint16_t network_block_register = 0x0168;
inline constexpr std::uint8_t network_block_registers = 16;
inline constexpr std::size_t network_block_size = 2 * network_block_registers;
using NetworkParameterBlock = std::array<std::uint8_t, network_block_size>;

inline constexpr std::size_t network_octet_count = 12;
inline constexpr std::size_t max_host_name_length = 15;

// The texts of the fourteen entry boxes: IP address, subnet mask and default gateway octets in
// dotted order, the server port and the host name.
struct NetworkParameterTexts {
    std::array<std::string, network_octet_count> octets;
    std::string server_port;
    std::string hostname;
    friend bool operator==(const NetworkParameterTexts&, const NetworkParameterTexts&) = default;
};

// What a number box accepts, and the message that says so.
struct NumberBoxRange {
    int low = 0;
    int high = 0;
    std::string_view message;
};
// The range of octet box `index` (0 to 11, in the order of NetworkParameterTexts::octets).
const NumberBoxRange& octet_box_range(std::size_t index);
const NumberBoxRange& server_port_box_range();

// The boxes as the block reads: each octet and the port as a decimal number, the host name up to
// its first zero byte (of the 15 bytes from block byte 16), its bytes taken as Latin-1.
NetworkParameterTexts read_network_parameters(std::span<const std::uint8_t> block);

// True when any of the fourteen boxes is empty.
bool check_network_parameter(const NetworkParameterTexts& texts);

// The block the boxes make, or the message that refuses them: every octet and the port a whole
// number in its box's range, the host name (up to a typed "\0") 15 printable ASCII characters
// at most. The two reserved bytes and the bytes after the host name are 0.
struct NetworkBlockBuild {
    std::optional<NetworkParameterBlock> block;
    std::string refusal;
};
NetworkBlockBuild build_network_parameter_block(const NetworkParameterTexts& texts);

inline constexpr const char* blank_not_allowed = "Blank not allowed";
inline constexpr const char* host_name_refused =
    "enter hostname in printable characters only (at most 15)";

}  // namespace tarvik
