#pragma once

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <map>

#include "platform/listening_socket.h"

namespace tarvik::qt {

// The listening socket on Qt Network: a TCP server whose incoming connections are offered one
// by one, and the one connection accepted.
class QtListeningSocket : public QObject, public ListeningSocket {
  public:
    // `address` is where it listens: every interface unless told otherwise.
    explicit QtListeningSocket(QHostAddress address = QHostAddress::AnyIPv4);

    ListeningSocketState state() const override;
    bool listen(int port) override;
    void close() override;
    void accept(int request_id) override;
    std::string peer_address() const override;
    bool send(std::span<const std::uint8_t> bytes) override;

    // The port it listens on (0 while it does not).
    int local_port() const { return server_.serverPort(); }

  private:
    void offer_connections();
    void read_connection();

    QHostAddress address_;
    QTcpServer server_;
    std::map<int, QPointer<QTcpSocket>> offered_;
    int next_request_id_ = 1;
    QPointer<QTcpSocket> connection_;
};

}  // namespace tarvik::qt
