#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "support/scripted_socket.h"

namespace tarvik::fuzzing {

// The scripted socket as the platform's socket behaves: a TCP send with no connection issued
// fails, datagrams arrive only once the UDP socket is bound (by a connect or a send), and an
// answer reaches the program only on the link its request went out on (a close, a connect or a
// change of protocol, or the meter's close, starts a new one). A connect comes up or fails only
// when the meter says so.
class MeterSocket : public testing::ScriptedSocket {
  public:
    void set_protocol(SocketProtocol protocol) override {
        if (protocol != this->protocol()) new_link(false);
        ScriptedSocket::set_protocol(protocol);
    }
    void connect() override {
        new_link(true);
        ScriptedSocket::connect();
        connect_pending_ = true;
    }
    void close() override {
        new_link(false);
        ScriptedSocket::close();
    }
    bool send(std::span<const std::uint8_t> bytes) override {
        if ((protocol() == SocketProtocol::tcp && !connected) || !ScriptedSocket::send(bytes)) {
            ++failed_sends_;
            return false;
        }
        bound_ = true;
        sent_on_link_.push_back(link_);
        return true;
    }

    // The meter closes the connection: nothing sent on it is answered any more.
    void close_from_meter() {
        new_link(false);
        ScriptedSocket::close_from_meter();
    }

    // The TCP connect issued last comes up, or fails; nothing when none waits for its outcome.
    void settle_connect(bool comes_up) {
        if (!connect_pending_ || protocol() != SocketProtocol::tcp) return;
        connect_pending_ = false;
        if (comes_up) {
            accept_connection();
        } else {
            refuse_connection();
        }
    }

    bool stream_open() const { return protocol() == SocketProtocol::tcp && connected; }
    bool datagrams_open() const { return protocol() == SocketProtocol::udp && bound_; }

    // sent[request] went out on the link that is open now, so its answer can still arrive.
    bool on_current_link(std::size_t request) const { return sent_on_link_[request] == link_; }

    // The link open now: a close, a connect or a change of protocol starts the next.
    std::uint64_t link() const { return link_; }
    // Sends that did not go out, whatever the reason.
    int failed_sends() const { return failed_sends_; }

  private:
    void new_link(bool bound) {
        ++link_;
        bound_ = bound;
        connect_pending_ = false;
    }

    std::vector<std::uint64_t> sent_on_link_;
    std::uint64_t link_ = 0;
    int failed_sends_ = 0;
    bool bound_ = false;
    bool connect_pending_ = false;
};

}  // namespace tarvik::fuzzing
