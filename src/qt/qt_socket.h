#pragma once

#include <QHostAddress>
#include <QObject>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QUdpSocket>
#include <memory>
#include <optional>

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
    // A connection dropped with a reset, whose end at the meter may still be open.
    struct ResetConnection {
        QHostAddress meter;
        quint16 meter_port = 0;
        quint16 local_port = 0;
    };

    void read_tcp();
    void read_datagrams();
    bool valid_port() const;
    int start_connect(const QHostAddress& meter, bool from_reset_port);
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
    std::optional<ResetConnection> reset_connection_;
    QTcpSocket tcp_;
    QUdpSocket udp_;
};

}  // namespace tarvik::qt
