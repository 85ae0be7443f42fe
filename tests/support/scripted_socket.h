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
        closed_untold = false;
    }
    void close() override {
        ++closes;
        connected = false;
        closed_untold = false;
    }
    // A reset is a close too: `closes` counts every connection the program drops.
    void reset() override {
        close();
        ++resets;
    }
    // As on a real socket, TCP bytes go out only on a connection (or one being made); on one the
    // meter has closed unbeknown to the program they are lost.
    bool send(std::span<const std::uint8_t> bytes) override {
        if (fail_sends || (protocol_ == SocketProtocol::tcp && !connected)) return false;
        if (closed_untold) return true;
        sent.emplace_back(bytes.begin(), bytes.end());
        return true;
    }
    bool peer_has_closed() const override { return closed_untold; }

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
        closed_untold = false;
        if (on_peer_closed) on_peer_closed();
    }
    // The meter has closed the connection, and the event loop has not yet come to tell the
    // program.
    void close_from_meter_untold() { closed_untold = true; }
    // The event loop comes to that close: it tells the program, unless the program has dropped
    // the connection meanwhile.
    void tell_untold_close() {
        if (closed_untold) close_from_meter();
    }

    std::vector<Bytes> sent;
    std::string remote_host;
    int remote_port = 0;
    int connects = 0;
    int closes = 0;
    int resets = 0;
    bool connected = false;
    bool fail_sends = false;
    bool closed_untold = false;

  private:
    SocketProtocol protocol_ = SocketProtocol::tcp;
};

}  // namespace tarvik::testing
