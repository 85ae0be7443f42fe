#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tarvik {

// A meter's answer to the discovery probe: lines separated by CR LF, the host name first and the
// MAC address second; further lines are not read.
struct DeviceAnswer {
    std::string host_name;
    std::string mac_address;
    friend bool operator==(const DeviceAnswer&, const DeviceAnswer&) = default;
};

// The two lines as the device list shows them: plain text without control characters, at most
// 64 characters each, so no answer can reshape the list.
DeviceAnswer parse_device_answer(std::span<const std::uint8_t> datagram);

inline constexpr std::size_t max_answer_line_length = 64;

}  // namespace tarvik
