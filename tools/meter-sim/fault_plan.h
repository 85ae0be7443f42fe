#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>

#include "modbus_request.h"
#include "simulator_options.h"

namespace meter_sim {

// The misbehaviour asked for on the command line: slow replies, lost requests and exception
// replies, so a client's timeouts and error paths can be tried against the simulator.
class FaultPlan {
  public:
    explicit FaultPlan(const SimulatorOptions& options);

    std::chrono::milliseconds reply_delay() const { return reply_delay_; }

    // Counts one more request; true when this one is to go unanswered.
    bool drop_next_request();

    std::optional<std::uint8_t> forced_exception(const ModbusRequest& request) const;

  private:
    std::chrono::milliseconds reply_delay_;
    unsigned drop_every_;
    unsigned requests_since_drop_ = 0;
    std::map<std::uint16_t, std::uint8_t> exception_by_read_offset_;
};

}  // namespace meter_sim
