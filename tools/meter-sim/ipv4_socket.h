#pragma once

#include <cstdint>
#include <string>

#include "unique_fd.h"

namespace meter_sim {

// A TCP socket listening on address:port; throws std::system_error ("cannot listen on ...")
// when it cannot be had.
UniqueFd listen_tcp(const std::string& address, std::uint16_t port, int backlog);

// A UDP socket bound to address:port; throws std::system_error like listen_tcp.
UniqueFd bind_udp(const std::string& address, std::uint16_t port);

// The port a socket is bound to, which the kernel chose when it was bound to port 0.
std::uint16_t bound_port(int socket_fd);

}  // namespace meter_sim
