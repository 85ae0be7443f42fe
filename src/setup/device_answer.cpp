/*
 * Turns a discovery reply datagram into display text for its host name and MAC address. The first
 * two CR LF separated lines are cut out, their control bytes are dropped, each is capped at
 * max_answer_line_length and its bytes are read as Latin-1.
 */
#include "setup/device_answer.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "setup/eight_bit_text.h"

namespace tarvik {

namespace {

// C0 and C1 control characters and DEL.
bool is_control(std::uint8_t byte) {
    // Below 0x20 (C0), and 0x7F to 0x9F (DEL and C1).
    return byte < 0x20 || (byte >= 0x7F && byte < 0xA0);
}

std::string shown_line(std::span<const std::uint8_t> line) {
    std::vector<std::uint8_t> kept;
    std::ranges::copy_if(line, std::back_inserter(kept),
                         [](std::uint8_t byte) { return !is_control(byte); });
    // Control bytes are dropped before the cap, so the 64 kept are all printable.
    kept.resize(std::min(kept.size(), max_answer_line_length));
    return eight_bit_text(kept);
}

// The line that starts at `from`, and where the next one starts (past the end: none).
std::span<const std::uint8_t> next_line(std::span<const std::uint8_t> text, std::size_t& from) {
    static constexpr std::uint8_t line_end[] = {'\r', '\n'};
    // `from` can lie two past the end after the last line; clamping keeps the subspan within the
    // datagram.
    const auto rest = text.subspan(std::min(from, text.size()));
    const auto end =
        std::search(rest.begin(), rest.end(), std::begin(line_end), std::end(line_end));
    const auto length = static_cast<std::size_t>(end - rest.begin());
    from += length + 2;
    return rest.first(length);
}

}  // namespace

DeviceAnswer parse_device_answer(std::span<const std::uint8_t> datagram) {
    std::size_t from = 0;
    DeviceAnswer answer;
    answer.host_name = shown_line(next_line(datagram, from));
    // Example: "ab" leaves `from` at 4, past size 2, so no MAC is read; "ab\r\n" leaves it at 4,
    // equal to the size, so the MAC is the empty line after it.
    if (from <= datagram.size()) answer.mac_address = shown_line(next_line(datagram, from));
    return answer;
}

}  // namespace tarvik
