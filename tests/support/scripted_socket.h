#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/socket.h"

namespace tarvik::testing {

// A socket the test plays the meter on: it records what the program does and sends, and
// delivers the replies the test scripts.
class ScriptedSocket : public Socket {
  public:
    using Bytes = std::vector<std::uint8_t>;

    SocketProtocol protocol() const override { return protocol_; }
    void set_protocol(SocketProtocol protocol) override { protocol_ = protocol; }
    void set_remote(const std::string& host, int port) override {
        remote_host = host;
        remote_port = port;
    }
    void connect() override {
        ++connects;
        connected = true;
    }
    void close() override {
        ++closes;
        connected = false;
    }
    // As on a real socket, TCP bytes go out only on a connection (or one being made).
    bool send(std::span<const std::uint8_t> bytes) override {
        if (fail_sends || (protocol_ == SocketProtocol::tcp && !connected)) return false;
        sent.emplace_back(bytes.begin(), bytes.end());
        return true;
    }

    void deliver(const Bytes& bytes, const std::string& sender = "") {
        if (on_data_arrival) on_data_arrival(bytes, sender);
    }
    // The connect issued last comes up, or fails.
    void accept_connection() {
        if (on_connected) on_connected();
    }
    void refuse_connection() {
        connected = false;
        if (on_connect_failed) on_connect_failed();
    }
    // The meter closes the connection that was up (it restarts, say).
    void close_from_meter() {
        connected = false;
        if (on_peer_closed) on_peer_closed();
    }

    std::vector<Bytes> sent;
    std::string remote_host;
    int remote_port = 0;
    int connects = 0;
    int closes = 0;
    bool connected = false;
    bool fail_sends = false;

  private:
    SocketProtocol protocol_ = SocketProtocol::tcp;
};

}  // namespace tarvik::testing
