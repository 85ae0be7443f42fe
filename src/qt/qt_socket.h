#pragma once

#include <QObject>
#include <QTcpSocket>
#include <QUdpSocket>

#include "platform/socket.h"

namespace tarvik::qt {

// The program's socket on Qt Network: a TCP client or an IPv4 UDP socket. As with the Windows
// socket control, a TCP send succeeds only while connected or connecting (the bytes wait for the
// connection to come up); each frame goes out in one write.
class QtSocket : public QObject, public Socket {
  public:
    QtSocket();
    ~QtSocket() override;

    SocketProtocol protocol() const override { return protocol_; }
    void set_protocol(SocketProtocol protocol) override;
    void set_remote(const std::string& host, int port) override;
    void connect() override;
    void close() override;
    bool send(std::span<const std::uint8_t> bytes) override;
    bool peer_has_closed() const override;

  private:
    void read_tcp();
    void read_datagrams();
    bool valid_port() const;
    void drop_connection();

    SocketProtocol protocol_ = SocketProtocol::tcp;
    QString host_;
    int port_ = 0;
    // A connect has been issued and has neither come up nor failed.
    bool connecting_ = false;
    // What was sent while connecting; written once the connection is up, dropped if it fails.
    QByteArray held_for_connect_;
    // Our own abort is under way: the disconnection it causes is not the meter's.
    bool dropping_connection_ = false;
    QTcpSocket tcp_;
    QUdpSocket udp_;
};

}  // namespace tarvik::qt
