/*
 * Makes IPv4 TCP listeners and UDP sockets bound to a dotted address and port, and reads back the
 * port that was bound. Each failure throws a std::system_error built from errno, giving address,
 * port and protocol.
 */
#include "ipv4_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <system_error>

namespace meter_sim {

namespace {

// errno is read when this is called, so it must be called right after the failing call and before
// anything else can change errno.
std::system_error cannot_listen(const std::string& address, std::uint16_t port,
                                const char* protocol) {
    return std::system_error(
        errno, std::generic_category(),
        "cannot listen on " + address + ":" + std::to_string(port) + "/" + protocol);
}

UniqueFd bound_socket(int type, const std::string& address, std::uint16_t port,
                      const char* protocol) {
    // SOCK_CLOEXEC keeps the descriptor from passing to programs started with exec.
    UniqueFd socket_fd(::socket(AF_INET, type | SOCK_CLOEXEC, 0));
    if (!socket_fd.valid()) {
        throw cannot_listen(address, port, protocol);
    }
    // Only stream sockets get SO_REUSEADDR, and a failing setsockopt is not treated as an error.
    if (type == SOCK_STREAM) {
        // A restarted simulator takes its port back while old connections linger in TIME_WAIT.
        const int reuse = 1;
        ::setsockopt(socket_fd.get(), SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    }
    sockaddr_in endpoint{};
    endpoint.sin_family = AF_INET;
    endpoint.sin_port = htons(port);
    // inet_pton accepts only a numeric IPv4 address, not a host name. It returns 0 for bad text
    // without setting errno, hence the EINVAL set by hand.
    if (::inet_pton(AF_INET, address.c_str(), &endpoint.sin_addr) != 1) {
        errno = EINVAL;
        throw cannot_listen(address, port, protocol);
    }
    if (::bind(socket_fd.get(), reinterpret_cast<const sockaddr*>(&endpoint), sizeof endpoint) !=
        0) {
        throw cannot_listen(address, port, protocol);
    }
    return socket_fd;
}

}  // namespace

UniqueFd listen_tcp(const std::string& address, std::uint16_t port, int backlog) {
    UniqueFd socket_fd = bound_socket(SOCK_STREAM, address, port, "tcp");
    if (::listen(socket_fd.get(), backlog) != 0) {
        throw cannot_listen(address, port, "tcp");
    }
    return socket_fd;
}

UniqueFd bind_udp(const std::string& address, std::uint16_t port) {
    return bound_socket(SOCK_DGRAM, address, port, "udp");
}

std::uint16_t bound_port(int socket_fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    // With port 0 the kernel picks the port at bind time, and getsockname is how to learn it.
    if (::getsockname(socket_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::system_error(errno, std::generic_category(), "getsockname");
    }
    // sin_port is in network byte order.
    return ntohs(address.sin_port);
}

}  // namespace meter_sim
