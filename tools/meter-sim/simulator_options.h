#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace meter_sim {

struct FloatOverride {
    std::uint16_t offset;
    float value;
};

struct AssignmentOverride {
    std::uint16_t word;  // 0 to 19
    std::uint16_t offset;
};

// The Modbus requests a fault applies to: those that start at `address`, of one function or,
// when none is given, of any.
struct RequestTarget {
    std::optional<std::uint8_t> function;
    std::uint16_t address = 0;
};

struct ExceptionFault {
    RequestTarget target;
    std::uint8_t code;
};

struct DelayFault {
    RequestTarget target;
    std::chrono::milliseconds delay;
};

struct FaultOptions {
    std::chrono::milliseconds reply_delay{0};  // of every Modbus reply without a delay of its own
    unsigned drop_every = 0;                   // 0: no request is dropped by count
    std::vector<ExceptionFault> exceptions;
    std::vector<DelayFault> delays;
    std::vector<RequestTarget> drops;
    // The connection is closed this long after a request of the target is answered.
    std::vector<DelayFault> closes;
    std::chrono::milliseconds probe_delay{0};
    bool drop_probes = false;
    // Every Modbus reply goes out a second time this long after the first.
    std::optional<std::chrono::milliseconds> repeat_after;
    // Every Modbus reply carries transaction identifier 0, whatever the request's.
    bool zero_transaction_id = false;
};

struct SimulatorOptions {
    std::string bind_address = "127.0.0.1";
    std::uint16_t port = 502;
    // Modbus TCP clients served at once; a further client waits until one of them closes.
    unsigned clients = 1;
    std::optional<std::uint16_t> discovery_port = 30303;  // nullopt: no discovery responder
    std::string host_name = "TARVIK-SIM";
    std::string mac_address = "02:00:00:00:00:01";
    std::optional<std::uint8_t> reply_unit;  // nullopt: the unit of the request
    bool asks_for_password = false;
    float password = 1234.0F;
    std::vector<FloatOverride> value_overrides;
    std::vector<AssignmentOverride> assignments;
    FaultOptions faults;
    // Each Modbus request is reported on standard error with what became of it, so a test can
    // count what the meter served.
    bool report_requests = false;
};

// A command line the simulator cannot run with; main prints it with the usage text.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments that follow the program name; a later option overrides an earlier one.
SimulatorOptions parse_options(std::span<const char* const> arguments);

// Every option with its argument and what it does.
std::string usage_text();

}  // namespace meter_sim
