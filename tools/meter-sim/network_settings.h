#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "register_layout.h"

namespace meter_sim {

using Ipv4Octets = std::array<std::uint8_t, 4>;

// The meter's network parameters. In its holding registers they are a byte record packed two
// bytes to a register, first byte high: IP address, subnet mask, gateway, two reserved bytes,
// server port, host name (16 bytes, zero padded).
struct NetworkSettings {
    Ipv4Octets ip_address;
    Ipv4Octets subnet_mask;
    Ipv4Octets gateway;
    std::uint16_t server_port;
    std::string host_name;  // the bytes before the first zero

    using Registers = std::array<std::uint16_t, network_parameters.count>;

    Registers to_registers() const;
    static NetworkSettings from_registers(std::span<const std::uint16_t, network_parameters.count>);

    // One line for people and tests to read, the host name quoted with unprintable bytes as \xNN.
    std::string describe() const;
};

}  // namespace meter_sim
