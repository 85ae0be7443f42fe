#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "modbus_request.h"
#include "simulator_options.h"

namespace meter_sim {

// The misbehaviour asked for on the command line: slow, lost, repeated and unnumbered replies and
// exception replies, so a client's timeouts and error paths can be tried against the simulator.
class FaultPlan {
  public:
    explicit FaultPlan(FaultOptions options);

    // Counts one more Modbus request; true when this one is to go unanswered.
    bool drops(const ModbusRequest& request);

    std::chrono::milliseconds reply_delay(const ModbusRequest& request) const;
    std::optional<std::uint8_t> forced_exception(const ModbusRequest& request) const;
    // How long after answering the request the connection is to be closed; nullopt: it stays.
    std::optional<std::chrono::milliseconds> close_after(const ModbusRequest& request) const;

    std::optional<std::chrono::milliseconds> repeat_after() const { return options_.repeat_after; }
    bool zero_transaction_id() const { return options_.zero_transaction_id; }
    bool reports_drops() const { return options_.report_drops; }

    bool drops_probes() const { return options_.drop_probes; }
    std::chrono::milliseconds probe_delay() const { return options_.probe_delay; }

  private:
    FaultOptions options_;
    unsigned requests_since_drop_ = 0;
};

}  // namespace meter_sim
