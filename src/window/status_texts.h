/*
 * Fixed texts for the transport and the connection bar. The variants ending in _status lead with
 * spaces and go into the status boxes. The others go into message boxes, and the captions name two
 * pages and the connect button's two states.
 */
#pragma once

namespace tarvik {

// Texts of the status boxes and message boxes of the transport and the connection bar.
inline constexpr const char* device_disconnected_status = "        DEVICE DISCONNECTED";
inline constexpr const char* invalid_reply_status = "        INVALID REPLY FROM DEVICE";
inline constexpr const char* device_disconnected = "DEVICE DISCONNECTED";
inline constexpr const char* invalid_reply = "INVALID REPLY FROM DEVICE";
inline constexpr const char* invalid_ipaddress = "INVALID IPADDRESS";
// Differs from invalid_ipaddress only by its trailing space. Warnings are compared text for text,
// so the space must stay.
inline constexpr const char* invalid_ipaddress_box = "INVALID IPADDRESS ";
inline constexpr const char* invalid_port = "INVALID PORT NUMBER (1 to 65535)";
inline constexpr const char* enter_ipaddress = "Enter IpAddress Before Connect";
inline constexpr const char* enter_ipaddress_for_4x =
    "Enter IpAddress Before 'READ/WRITE' 4x Register";
inline constexpr const char* numeric_only = "enter value in numeric only (0 to 9)";

inline constexpr const char* read_write_4x_caption = "Read/Write (4x) Registers";
inline constexpr const char* read_only_3x_caption = "Read Only (3x) Register";

inline constexpr const char* connect_caption = "CONNECT";
inline constexpr const char* disconnect_caption = "DISCONNECT";

}  // namespace tarvik
