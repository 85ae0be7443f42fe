#pragma once

#include <QObject>
#include <QTcpSocket>
#include <QUdpSocket>

#include "platform/socket.h"

namespace tarvik::qt {

// The program's socket on Qt Network: a TCP client or an IPv4 UDP socket.
class QtSocket : public QObject, public Socket {
  public:
    QtSocket();

    SocketProtocol protocol() const override { return protocol_; }
    void set_protocol(SocketProtocol protocol) override;
    void set_remote(const std::string& host, int port) override;
    void connect() override;
    void close() override;
    bool send(std::span<const std::uint8_t> bytes) override;

  private:
    void read_tcp();
    void read_datagrams();

    SocketProtocol protocol_ = SocketProtocol::tcp;
    QString host_;
    quint16 port_ = 0;
    QTcpSocket tcp_;
    QUdpSocket udp_;
};

}  // namespace tarvik::qt
