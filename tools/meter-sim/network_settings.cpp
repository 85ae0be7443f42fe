/*
 * Converts the network parameter record between NetworkSettings fields and its 16 holding
 * registers, and renders it as one line of text. The 32-byte record holds the address, mask and
 * gateway at bytes 0-11, zeros at 12-13, the port at 14-15 with the high byte first, and the host
 * name at 16-31.
 */
#include "network_settings.h"

#include <algorithm>
#include <cstdio>

namespace meter_sim {

namespace {

constexpr std::size_t host_name_at = 16;
constexpr std::size_t port_at = 14;
constexpr std::size_t record_bytes = 2 * network_parameters.count;
using Record = std::array<std::uint8_t, record_bytes>;

// Octets are promoted to int, so they print as numbers, as in 127.0.0.1.
std::string dotted(const Ipv4Octets& octets) {
    return std::to_string(octets[0]) + "." + std::to_string(octets[1]) + "." +
           std::to_string(octets[2]) + "." + std::to_string(octets[3]);
}

std::string quoted(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // The quote and the backslash are escaped too, so the quoted text reads back
        // unambiguously; byte 0x07 becomes \x07.
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            quoted += c;
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(c));
            quoted += escape;
        }
    }
    return quoted + "\"";
}

}  // namespace

NetworkSettings::Registers NetworkSettings::to_registers() const {
    Record bytes{};
    auto at = bytes.begin();
    for (const Ipv4Octets& octets : {ip_address, subnet_mask, gateway}) {
        at = std::ranges::copy(octets, at).out;
    }
    // High byte first: port 502 gives the bytes 0x01 and 0xF6.
    bytes[port_at] = static_cast<std::uint8_t>(server_port >> 8);
    bytes[port_at + 1] = static_cast<std::uint8_t>(server_port & 0xFF);
    // Names longer than 16 bytes are cut, and shorter ones keep the record's zero padding.
    std::ranges::copy(host_name.substr(0, record_bytes - host_name_at),
                      bytes.begin() + host_name_at);

    Registers registers{};
    for (std::size_t word = 0; word < registers.size(); ++word) {
        // The first byte goes high: bytes 127 and 0 make register 0x7F00.
        registers[word] = static_cast<std::uint16_t>(bytes[2 * word] << 8 | bytes[2 * word + 1]);
    }
    return registers;
}

NetworkSettings NetworkSettings::from_registers(
    std::span<const std::uint16_t, network_parameters.count> registers) {
    Record bytes{};
    for (std::size_t word = 0; word < registers.size(); ++word) {
        bytes[2 * word] = static_cast<std::uint8_t>(registers[word] >> 8);
        bytes[2 * word + 1] = static_cast<std::uint8_t>(registers[word] & 0xFF);
    }
    NetworkSettings settings{};
    std::copy_n(bytes.begin(), 4, settings.ip_address.begin());
    std::copy_n(bytes.begin() + 4, 4, settings.subnet_mask.begin());
    std::copy_n(bytes.begin() + 8, 4, settings.gateway.begin());
    settings.server_port = static_cast<std::uint16_t>(bytes[port_at] << 8 | bytes[port_at + 1]);
    const auto name_begin = bytes.begin() + host_name_at;
    // The name stops at the first zero byte, or at the record's end when all 16 bytes are used.
    // Bytes 12 and 13 are ignored.
    settings.host_name.assign(name_begin, std::find(name_begin, bytes.end(), 0));
    return settings;
}

std::string NetworkSettings::describe() const {
    return "network parameters: address " + dotted(ip_address) + ", mask " + dotted(subnet_mask) +
           ", gateway " + dotted(gateway) + ", port " + std::to_string(server_port) +
           ", host name " + quoted(host_name);
}

}  // namespace meter_sim
