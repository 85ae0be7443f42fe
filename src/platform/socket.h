#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace tarvik {

enum class SocketProtocol { tcp, udp };

// The program's one socket, switched between TCP (the Modbus client) and UDP (the discovery
// probe). Besides data arrival it tells when a TCP connect has come up or failed, and when the
// connection was closed from the meter's end.
class Socket {
  public:
    virtual ~Socket() = default;

    virtual SocketProtocol protocol() const = 0;
    virtual void set_protocol(SocketProtocol protocol) = 0;
    virtual void set_remote(const std::string& host, int port) = 0;
    virtual void connect() = 0;
    // Closes the TCP connection in order: what was sent still reaches the meter.
    virtual void close() = 0;
    // Drops the TCP connection with a reset: nothing sent on it that the meter has not yet
    // received is ever delivered. The next connect to the same meter comes from the same local
    // port, so a meter that never got the reset (the link was down) drops its end at once; while
    // another socket holds that port, from another, and later connects try the port again until
    // one from it has come up.
    virtual void reset() = 0;
    // Sends a whole frame at once; false when it cannot go out.
    virtual bool send(std::span<const std::uint8_t> bytes) = 0;
    // The far end has closed the TCP connection that is up, though on_peer_closed has not been
    // raised for it yet (the event loop has not come to it): a frame sent now would be lost.
    virtual bool peer_has_closed() const = 0;

    // Bytes that arrived, with the sender's dotted IPv4 address for a datagram ("" for TCP).
    std::function<void(std::span<const std::uint8_t> bytes, const std::string& sender)>
        on_data_arrival;
    // The TCP connect issued last is up, or it failed (refused, unreachable).
    std::function<void()> on_connected;
    std::function<void()> on_connect_failed;
    // The TCP connection that was up has been closed or broken from the far end; never raised by
    // close() or connect().
    std::function<void()> on_peer_closed;
};

}  // namespace tarvik
