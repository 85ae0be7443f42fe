/*
 * Converts between the meter's 32-byte network block and the texts of the entry boxes. Reading
 * takes the twelve octets from bytes 0 to 11, the port big-endian from bytes 14 and 15, and the
 * host name from byte 16. Building checks the texts in the order blanks, octets, port, host name,
 * and returns either a whole block or the first refusal message.
 */
#include "setup/network_parameter_block.h"

#include <algorithm>
#include <charconv>

#include "setup/eight_bit_text.h"

namespace tarvik {

namespace {

// Byte offsets in the block; bytes 12 and 13 lie between the octets and the port.
constexpr std::size_t reserved_byte = 12;
constexpr std::size_t port_byte = 14;
constexpr std::size_t host_name_byte = 16;
constexpr std::size_t fourth_ip_octet = 3;

constexpr NumberBoxRange octet_range{0, 255, "enter value in range of (0 to 255) only"};
constexpr NumberBoxRange last_ip_octet_range{1, 254, "enter value in range of (1 to 254) only"};
constexpr NumberBoxRange port_range{0, 65535, "enter value in range of (0 to 65535) only"};

// The digit check comes first because from_chars accepts a leading minus and stops at trailing
// characters. An all-digit text too big for int fails with an error instead. Example: "300" for an
// octet is refused by the range.
std::optional<int> number_in_range(const std::string& text, const NumberBoxRange& range) {
    if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || value < range.low || value > range.high) return std::nullopt;
    return value;
}

// The host name as it is written: up to a typed "\0", printable ASCII only.
std::optional<std::string> host_name_to_write(const std::string& text) {
    // The "\0" searched for is the two typed characters backslash and zero. With none, find gives
    // npos and substr keeps the whole text.
    const std::string name = text.substr(0, text.find("\\0"));
    const bool printable = std::ranges::all_of(name, [](char c) { return c >= 0x20 && c <= 0x7E; });
    if (!printable || name.size() > max_host_name_length) return std::nullopt;
    return name;
}

}  // namespace

const NumberBoxRange& octet_box_range(std::size_t index) {
    // Only the IP address's fourth octet, index 3, is limited to 1 to 254; the fourth octets of
    // the subnet mask and the gateway accept 0 to 255.
    return index == fourth_ip_octet ? last_ip_octet_range : octet_range;
}

const NumberBoxRange& server_port_box_range() {
    return port_range;
}

NetworkParameterTexts read_network_parameters(std::span<const std::uint8_t> block) {
    NetworkParameterTexts texts;
    for (std::size_t k = 0; k < network_octet_count; ++k)
        texts.octets[k] = std::to_string(block[k]);
    // Example: bytes 0x01 and 0xF6 give "502".
    texts.server_port = std::to_string(block[port_byte] << 8 | block[port_byte + 1]);
    // The block must hold at least 31 bytes for this subspan.
    const auto name = block.subspan(host_name_byte, max_host_name_length);
    // With no zero byte, find gives the span's end and all 15 bytes are taken.
    texts.hostname = eight_bit_text({name.begin(), std::ranges::find(name, 0)});
    return texts;
}

bool check_network_parameter(const NetworkParameterTexts& texts) {
    return std::ranges::any_of(texts.octets,
                               [](const std::string& text) { return text.empty(); }) ||
           texts.server_port.empty() || texts.hostname.empty();
}

NetworkBlockBuild build_network_parameter_block(const NetworkParameterTexts& texts) {
    if (check_network_parameter(texts)) return {std::nullopt, blank_not_allowed};
    // Value-initialised, so every byte not written below, including those after the host name, is
    // 0.
    NetworkParameterBlock block{};
    for (std::size_t k = 0; k < network_octet_count; ++k) {
        const auto octet = number_in_range(texts.octets[k], octet_box_range(k));
        if (!octet) return {std::nullopt, std::string(octet_box_range(k).message)};
        block[k] = static_cast<std::uint8_t>(*octet);
    }
    const auto port = number_in_range(texts.server_port, port_range);
    if (!port) return {std::nullopt, std::string(port_range.message)};
    block[reserved_byte] = 0;
    block[reserved_byte + 1] = 0;
    block[port_byte] = static_cast<std::uint8_t>(*port >> 8);
    block[port_byte + 1] = static_cast<std::uint8_t>(*port & 0xFF);
    const auto name = host_name_to_write(texts.hostname);
    if (!name) return {std::nullopt, host_name_refused};
    // At most 15 bytes go to bytes 16 to 30, so byte 31 is always 0.
    std::ranges::copy(*name, block.begin() + host_name_byte);
    return {block, {}};
}

}  // namespace tarvik
