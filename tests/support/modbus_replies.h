#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace tarvik::testing {

using Frame = std::vector<std::uint8_t>;

// The float the scripted meter holds in the input register pair at `offset`: its own register
// number, as tools/meter-sim does, so each value cell should read the register beside it.
float register_number_value(int offset);

// A Modbus TCP frame: transaction and protocol identifiers 0, the length, unit 1 and `pdu`, as a
// meter that answers every request with transaction identifier 0 sends it.
Frame modbus_frame(const std::vector<std::uint8_t>& pdu);

// The normal reply of a read with these data bytes.
Frame read_reply(std::uint8_t function, const std::vector<std::uint8_t>& data);

// `frame` with transaction identifier `id`.
Frame numbered(Frame frame, std::uint16_t id);
// The transaction identifier a frame carries.
inline std::uint16_t transaction_id_of(const Frame& frame) {
    return static_cast<std::uint16_t>(frame[0] << 8 | frame[1]);
}
// `request` with transaction identifier 0: what was asked, whatever number it went out with.
inline Frame unnumbered(Frame request) {
    return numbered(std::move(request), 0);
}

// `reply` as a meter sends it in answer to `request`: with the request's transaction identifier.
Frame answering(const Frame& request, Frame reply);

// The reply to a 12-byte read request, as a meter answers it: it echoes the request's
// transaction identifier; input registers hold register_number_value, holding registers hold
// their offset as the word.
Frame meter_reply(const Frame& request);

Frame exception_reply(std::uint8_t function, std::uint8_t code);

// The four bytes of a float, most significant first.
std::vector<std::uint8_t> float_bytes(float value);

}  // namespace tarvik::testing
