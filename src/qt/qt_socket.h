#pragma once

#include <QHostAddress>
#include <QObject>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QUdpSocket>
#include <compare>
#include <map>
#include <memory>
#include <vector>

#include "platform/socket.h"

namespace tarvik::qt {

// The program's socket on Qt Network: a TCP client or an IPv4 UDP socket. As with the Windows
// socket control, a TCP send succeeds only while connected or connecting (the bytes wait for the
// connection to come up); each frame goes out in one write.
//
// The TCP connect is made here rather than by Qt, which tries every address twice: a meter that
// refuses would see two connects per attempt. Qt takes the connection over once it is up.
class QtSocket : public QObject, public Socket {
  public:
    QtSocket();
    ~QtSocket() override;

    SocketProtocol protocol() const override { return protocol_; }
    void set_protocol(SocketProtocol protocol) override;
    void set_remote(const std::string& host, int port) override;
    void connect() override;
    void close() override;
    void reset() override;
    bool send(std::span<const std::uint8_t> bytes) override;
    bool peer_has_closed() const override;

  private:
    // A meter's IPv4 address and TCP port.
    struct Meter {
        quint32 address = 0;
        quint16 port = 0;
        auto operator<=>(const Meter&) const = default;
    };

    void read_tcp();
    void read_datagrams();
    bool valid_port() const;
    Meter connected_meter() const;
    int connect_from_reset_port(const Meter& meter);
    void finish_connect();
    void stop_watching_connect();
    void drop_connection(bool with_reset);

    SocketProtocol protocol_ = SocketProtocol::tcp;
    QString host_;
    int port_ = 0;
    // The connect under way: its descriptor, watched until it comes up or fails.
    int connecting_fd_ = -1;
    // The error the connect call itself returned, when it failed at once.
    int connect_error_ = 0;
    std::unique_ptr<QSocketNotifier> connect_watch_;
    // What was sent while connecting; written once the connection is up, dropped if it fails.
    QByteArray held_for_connect_;
    // Our own abort is under way: the disconnection it causes is not the meter's.
    bool dropping_connection_ = false;
    // For each meter, the local ports of connections dropped with a reset whose end at the meter
    // may still be open (the reset was lost with the link), oldest first: each is cleared by a
    // connection from its port, and is kept until one has come up. There can be more than one:
    // the connection made from another port while the old one's was taken may be reset unheard
    // too, and a one-client meter serves it once the old end is gone.
    std::map<Meter, std::vector<quint16>> reset_ports_;
    QTcpSocket tcp_;
    QUdpSocket udp_;
};

}  // namespace tarvik::qt
