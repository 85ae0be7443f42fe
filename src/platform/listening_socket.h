#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace tarvik {

enum class ListeningSocketState { closed, listening, connected };

// A TCP socket that listens on a local port and then holds one accepted connection at a time.
// A connection request is offered by its identifier; accepting it turns this socket into that
// connection, which no longer listens.
class ListeningSocket {
  public:
    virtual ~ListeningSocket() = default;

    virtual ListeningSocketState state() const = 0;
    // Starts listening on `port`; false when the port cannot be listened on.
    virtual bool listen(int port) = 0;
    // Stops listening and drops the connection held; requests not yet accepted stay on offer.
    virtual void close() = 0;
    virtual void accept(int request_id) = 0;
    // The dotted IPv4 address of the peer of the connection held; "" without one.
    virtual std::string peer_address() const = 0;
    // Sends to the peer of the connection held; false without one.
    virtual bool send(std::span<const std::uint8_t> bytes) = 0;

    std::function<void(int request_id)> on_connection_request;
    std::function<void(std::span<const std::uint8_t> bytes)> on_data_arrival;
};

}  // namespace tarvik
