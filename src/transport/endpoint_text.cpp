/*
 * Parses the connection bar's address and port text and formats an address for the socket. Both
 * parsers rest on parse_decimal. It accepts only a nonempty run of ASCII digits, reads it as base
 * 10 and rejects values above a caller's maximum.
 */
#include "transport/endpoint_text.h"

#include <charconv>

namespace tarvik {

namespace {

std::optional<int> parse_decimal(std::string_view text, int max) {
    if (text.empty()) return std::nullopt;
    // from_chars alone would accept a leading '-' and would stop at the first non-digit, reading
    // "12a" as 12. This loop rejects both cases.
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digit strings too long for an int give result_out_of_range here, so overflow yields nullopt
    // rather than a wrapped value.
    if (result.ec != std::errc() || value > max) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::uint8_t> parse_octet(std::string_view part) {
    const auto value = parse_decimal(part, 255);
    if (!value) return std::nullopt;
    return static_cast<std::uint8_t>(*value);
}

std::optional<std::array<std::uint8_t, 4>> parse_dotted_address(std::string_view text) {
    std::array<std::uint8_t, 4> octets{};
    for (std::size_t index = 0; index < octets.size(); ++index) {
        const std::size_t dot = text.find('.');
        const bool last = index + 1 == octets.size();
        // The first three parts must end at a dot and the fourth must have none. "1.2.3" fails at
        // its third part, and "1.2.3.4.5" fails at its fourth.
        if (last != (dot == std::string_view::npos)) return std::nullopt;
        // For the last part the dot is npos, so substr takes the whole remainder. An empty part,
        // as in "1..2.3", fails in parse_decimal.
        const auto octet = parse_octet(text.substr(0, dot));
        if (!octet) return std::nullopt;
        octets[index] = *octet;
        if (!last) text.remove_prefix(dot + 1);
    }
    return octets;
}

std::string dotted_address_text(const std::array<std::uint8_t, 4>& octets) {
    return std::to_string(octets[0]) + "." + std::to_string(octets[1]) + "." +
           std::to_string(octets[2]) + "." + std::to_string(octets[3]);
}

std::optional<int> parse_port(std::string_view text) {
    const auto port = parse_decimal(text, max_tcp_port);
    // parse_decimal has no lower bound, so port 0 is turned away here.
    if (!port || *port < min_tcp_port) return std::nullopt;
    return port;
}

}  // namespace tarvik
