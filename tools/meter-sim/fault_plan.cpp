#include "fault_plan.h"

namespace meter_sim {

FaultPlan::FaultPlan(const SimulatorOptions& options)
    : reply_delay_(options.reply_delay),
      drop_every_(options.drop_every),
      exception_by_read_offset_(options.exception_by_read_offset) {}

bool FaultPlan::drop_next_request() {
    if (drop_every_ == 0) {
        return false;
    }
    if (++requests_since_drop_ < drop_every_) {
        return false;
    }
    requests_since_drop_ = 0;
    return true;
}

std::optional<std::uint8_t> FaultPlan::forced_exception(const ModbusRequest& request) const {
    if (!request.is_read()) {
        return std::nullopt;
    }
    const auto found = exception_by_read_offset_.find(request.address);
    if (found == exception_by_read_offset_.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace meter_sim
