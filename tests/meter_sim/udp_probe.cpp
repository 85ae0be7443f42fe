/*
 * Wraps a UDP socket for tests. The constructor creates it, sets whether broadcasts are allowed
 * and binds it to a free port, and the destructor closes it. port reports the port the kernel
 * chose. send_to sends one datagram to a dotted IPv4 address. receive waits with poll and returns
 * one datagram along with its sender as "address:port".
 */
#include "meter_sim/udp_probe.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

std::runtime_error socket_error(const std::string& what) {
    // errno is read here, so this is called right after the failing call and before anything else
    // can change errno.
    return std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

// SOCK_CLOEXEC keeps the descriptor from leaking into a child process such as the simulator.
UdpProbe::UdpProbe(Broadcast broadcast) : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    if (fd_ < 0) {
        throw socket_error("socket");
    }
    const int allowed = broadcast == Broadcast::allowed ? 1 : 0;
    // A zeroed address means port 0 and INADDR_ANY, so bind lets the kernel pick a free port on
    // every interface.
    sockaddr_in any_port{};
    any_port.sin_family = AF_INET;
    // SO_BROADCAST is always set explicitly, to 1 when allowed and 0 when refused.
    if (::setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &allowed, sizeof allowed) != 0 ||
        ::bind(fd_, reinterpret_cast<const sockaddr*>(&any_port), sizeof any_port) != 0) {
        // The error text is built before close so that close cannot overwrite errno.
        const auto error = socket_error("UDP socket");
        ::close(fd_);
        throw error;
    }
}

UdpProbe::~UdpProbe() {
    ::close(fd_);
}

int UdpProbe::port() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    // The bound port is known only by asking the kernel, because bind asked for port 0.
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw socket_error("getsockname");
    }
    return ntohs(address.sin_port);
}

void UdpProbe::send_to(const std::string& address, int port,
                       const std::vector<std::uint8_t>& bytes) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<std::uint16_t>(port));
    // inet_pton returns 1 only for a valid dotted IPv4 address, so names and IPv6 addresses throw.
    if (::inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1) {
        throw std::runtime_error("not an IPv4 address: " + address);
    }
    // A send shorter than the datagram counts as a failure as well.
    if (::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&target),
                 sizeof target) != static_cast<ssize_t>(bytes.size())) {
        throw socket_error("sendto " + address + ":" + std::to_string(port));
    }
}

std::optional<Datagram> UdpProbe::receive(std::chrono::milliseconds timeout) {
    pollfd polled{fd_, POLLIN, 0};
    // poll gives 0 on a timeout and -1 on an error; both return nullopt, so a failed poll looks
    // like silence.
    if (::poll(&polled, 1, static_cast<int>(timeout.count())) <= 0) {
        return std::nullopt;
    }
    // A datagram longer than 2048 bytes is cut to 2048 by recvfrom.
    std::array<char, 2048> buffer{};
    sockaddr_in sender{};
    socklen_t sender_length = sizeof sender;
    const ssize_t got = ::recvfrom(fd_, buffer.data(), buffer.size(), 0,
                                   reinterpret_cast<sockaddr*>(&sender), &sender_length);
    if (got < 0) {
        throw socket_error("recvfrom");
    }
    std::array<char, INET_ADDRSTRLEN> address{};
    ::inet_ntop(AF_INET, &sender.sin_addr, address.data(), address.size());
    return Datagram{std::string(address.data()) + ":" + std::to_string(ntohs(sender.sin_port)),
                    std::string(buffer.data(), static_cast<std::size_t>(got))};
}
