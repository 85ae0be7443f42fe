#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace meter_sim {

struct FloatOverride {
    std::uint16_t offset;
    float value;
};

struct SimulatorOptions {
    std::uint16_t port = 502;
    std::chrono::milliseconds reply_delay{0};
    unsigned drop_every = 0;  // 0: every request is answered
    bool asks_for_password = false;
    std::map<std::uint16_t, std::uint8_t> exception_by_read_offset;
    std::vector<FloatOverride> value_overrides;
};

// A command line the simulator cannot run with; main prints it with the usage text.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments that follow the program name.
SimulatorOptions parse_options(std::span<const char* const> arguments);

extern const std::string_view usage_text;

}  // namespace meter_sim
