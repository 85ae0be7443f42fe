#include "discovery_responder.h"

#include <sys/socket.h>

#include <array>

#include "ipv4_socket.h"

namespace meter_sim {

namespace {

constexpr std::uint8_t probe_byte = 0x44;

}  // namespace

DiscoveryResponder::DiscoveryResponder(const SimulatorOptions& options,
                                       const MeterRegisters& registers, const FaultPlan& faults,
                                       EventLoop& loop)
    : registers_(registers),
      faults_(faults),
      loop_(loop),
      mac_address_(options.mac_address),
      socket_(bind_udp(options.bind_address, options.discovery_port.value_or(0))),
      port_(bound_port(socket_.get())) {
    loop_.watch(socket_.get(), [this] { take_datagram(); });
}

DiscoveryResponder::~DiscoveryResponder() {
    loop_.unwatch(socket_.get());
}

void DiscoveryResponder::take_datagram() {
    // Two bytes of room tell the one-byte probe from a longer datagram that begins like it.
    std::array<std::uint8_t, 2> head{};
    sockaddr_in sender{};
    socklen_t sender_length = sizeof sender;
    const ssize_t length = ::recvfrom(socket_.get(), head.data(), head.size(), 0,
                                      reinterpret_cast<sockaddr*>(&sender), &sender_length);
    if (length != 1 || head[0] != probe_byte || faults_.drops_probes()) {
        return;
    }
    const auto delay = faults_.probe_delay();
    if (delay.count() == 0) {
        answer(sender);
    } else {
        loop_.call_after(delay, [this, sender] { answer(sender); });
    }
}

void DiscoveryResponder::answer(const sockaddr_in& sender) const {
    const std::string text =
        registers_.network_settings().host_name + "\r\n" + mac_address_ + "\r\n";
    // A lost answer is what a probe over UDP has to live with; nothing to do about it here.
    [[maybe_unused]] const ssize_t sent =
        ::sendto(socket_.get(), text.data(), text.size(), 0,
                 reinterpret_cast<const sockaddr*>(&sender), sizeof sender);
}

}  // namespace meter_sim
