#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <string>

#include "event_loop.h"
#include "fault_plan.h"
#include "meter_registers.h"
#include "simulator_options.h"
#include "unique_fd.h"

namespace meter_sim {

// The meter's side of device discovery: a datagram of the single byte 0x44 ("D") gets the
// text "host name CR LF MAC CR LF" back from this socket; any other datagram goes unanswered.
// The host name is the one in the network parameters, so a new one shows after it is written.
class DiscoveryResponder {
  public:
    // Binds at once; throws std::system_error when the port cannot be had.
    DiscoveryResponder(const SimulatorOptions& options, const MeterRegisters& registers,
                       const FaultPlan& faults, EventLoop& loop);
    ~DiscoveryResponder();
    DiscoveryResponder(const DiscoveryResponder&) = delete;
    DiscoveryResponder& operator=(const DiscoveryResponder&) = delete;

    std::uint16_t port() const { return port_; }

  private:
    void take_datagram();
    void answer(const sockaddr_in& sender) const;

    const MeterRegisters& registers_;
    const FaultPlan& faults_;
    EventLoop& loop_;
    std::string mac_address_;
    UniqueFd socket_;
    std::uint16_t port_ = 0;
};

}  // namespace meter_sim
