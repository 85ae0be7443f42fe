/*
 * Builds the reconnect hold-off timer, which turns itself off at its first tick, so each enabling
 * lasts one interval.
 */
#include "window/transport_state.h"

namespace tarvik {

namespace {

constexpr int reconnect_holdoff_ms = 1000;

}  // namespace

TransportState::TransportState(Scheduler& scheduler)
    : reconnect_holdoff(scheduler, reconnect_holdoff_ms, false) {
    reconnect_holdoff.on_timer = [this] { reconnect_holdoff.set_enabled(false); };
}

}  // namespace tarvik
