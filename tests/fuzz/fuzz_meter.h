#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "support/modbus_replies.h"

namespace tarvik::fuzzing {

// The password the meter takes.
inline constexpr float meter_password = 4826;

// What the meter's Password register reads: 0 asks for the password before the network
// parameters are written, 1 writes them at once; any other state is not one a meter has.
inline constexpr std::array<float, 3> password_states{0, 1, 2};

// The meter as tools/meter-sim answers: measurement floats that read as their register number,
// setup registers that keep what is written, the Password register that shows its state and takes
// only a write of the password, the network parameter block that is written whole, the twenty
// assignment words and the mapped values they point at. A request outside these is refused with
// the exception the simulator gives.
class FuzzMeter {
  public:
    FuzzMeter();

    // The reply to a request frame of the program, with its transaction identifier; none for
    // bytes that are no request.
    std::optional<testing::Frame> answer(const testing::Frame& request);

    // The discovery probe's answer, "<host name>\r\n<MAC address>\r\n", and the address it comes
    // from: those of the network parameter block.
    std::string discovery_answer() const;
    std::string address() const;

    void set_password_state(float state);

    // The float the holding register pair at `address` of the setup registers holds now: what
    // was last written there, the Password register's state at 0x0046.
    float setup_value(int address) const;

  private:
    std::optional<testing::Frame> reply_to(const testing::Frame& request);
    testing::Frame read_reply(std::uint8_t function, int start, int count) const;
    testing::Frame write_reply(const testing::Frame& request, int start, int count);
    std::uint16_t input_word(int offset) const;
    std::uint16_t holding_word(int offset) const;
    // Byte `at` of the network parameter block.
    std::uint8_t network_byte(std::size_t at) const;
    void show_password_state();

    // Setup registers from 0, the network parameter block at their end.
    std::array<std::uint16_t, 0x178> setup_words_{};
    std::array<std::uint16_t, 20> assignment_words_{};
    float password_state_ = password_states[0];
};

}  // namespace tarvik::fuzzing
