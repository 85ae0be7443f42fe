/*
 * Settles, request by request, the faults from FaultOptions. drops() is the only stateful part: it
 * counts every call to pick the periodic drops and also applies the targeted drop rules. The other
 * queries look for the last matching rule and fall back to a global setting or to nothing.
 */
#include "fault_plan.h"

#include <algorithm>
#include <ranges>

namespace meter_sim {

namespace {

bool aims_at(const RequestTarget& target, const ModbusRequest& request) {
    // A target with no function matches every function at its address.
    return target.address == request.address &&
           (!target.function || *target.function == request.function);
}

// The last rule given for the request, so that a later option overrides an earlier one.
template <typename Rule>
const Rule* last_rule_for(const std::vector<Rule>& rules, const ModbusRequest& request) {
    // Searching the reversed view means the first match is the rule given last.
    const auto reversed = rules | std::views::reverse;
    const auto found = std::ranges::find_if(
        reversed, [&](const Rule& rule) { return aims_at(rule.target, request); });
    return found == reversed.end() ? nullptr : &*found;
}

}  // namespace

FaultPlan::FaultPlan(FaultOptions options) : options_(std::move(options)) {}

bool FaultPlan::drops(const ModbusRequest& request) {
    bool counted_out = false;
    // A drop_every of 0 turns counting off. With 3, the 3rd, 6th, 9th and later calls are counted
    // out, and calls dropped by a targeted rule still move the counter on.
    if (options_.drop_every != 0 && ++requests_since_drop_ == options_.drop_every) {
        requests_since_drop_ = 0;
        counted_out = true;
    }
    return counted_out || std::ranges::any_of(options_.drops, [&](const RequestTarget& target) {
               return aims_at(target, request);
           });
}

std::chrono::milliseconds FaultPlan::reply_delay(const ModbusRequest& request) const {
    const DelayFault* rule = last_rule_for(options_.delays, request);
    // With no matching rule, the global reply_delay applies.
    return rule ? rule->delay : options_.reply_delay;
}

std::optional<std::uint8_t> FaultPlan::forced_exception(const ModbusRequest& request) const {
    const ExceptionFault* rule = last_rule_for(options_.exceptions, request);
    if (!rule) {
        return std::nullopt;
    }
    return rule->code;
}

std::optional<std::chrono::milliseconds> FaultPlan::close_after(
    const ModbusRequest& request) const {
    // Close rules reuse DelayFault, and their delay counts from the answer.
    const DelayFault* rule = last_rule_for(options_.closes, request);
    if (!rule) {
        return std::nullopt;
    }
    return rule->delay;
}

}  // namespace meter_sim
