#include "qt/qt_socket.h"

#include <sys/socket.h>

#include <QHostAddress>
#include <QNetworkDatagram>
#include <cerrno>
#include <vector>

namespace tarvik::qt {

QtSocket::QtSocket() {
    QObject::connect(&tcp_, &QTcpSocket::readyRead, this, [this] { read_tcp(); });
    // One request per write; without this Nagle and delayed acknowledgement add up to 200 ms.
    // Set once connected: before that the option may have no socket to go to and is lost.
    QObject::connect(&tcp_, &QTcpSocket::connected, this, [this] {
        tcp_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connecting_ = false;
        tcp_.write(held_for_connect_);
        held_for_connect_.clear();
        if (on_connected) on_connected();
    });
    QObject::connect(&tcp_, &QTcpSocket::errorOccurred, this, [this] {
        // Only an error before the connection came up is a failed connect.
        if (!connecting_) return;
        connecting_ = false;
        held_for_connect_.clear();
        if (on_connect_failed) on_connect_failed();
    });
    // Our own close and connect drop the connection without telling: only the far end's does.
    QObject::connect(&tcp_, &QTcpSocket::disconnected, this, [this] {
        if (!dropping_connection_ && on_peer_closed) on_peer_closed();
    });
    QObject::connect(&udp_, &QUdpSocket::readyRead, this, [this] { read_datagrams(); });
}

QtSocket::~QtSocket() {
    // The sockets close as they are destroyed; nobody is left to tell.
    tcp_.disconnect(this);
    udp_.disconnect(this);
}

void QtSocket::drop_connection() {
    connecting_ = false;
    held_for_connect_.clear();
    dropping_connection_ = true;
    tcp_.abort();
    dropping_connection_ = false;
}

void QtSocket::set_protocol(SocketProtocol protocol) {
    if (protocol == protocol_) return;
    close();
    protocol_ = protocol;
}

void QtSocket::set_remote(const std::string& host, int port) {
    host_ = QString::fromStdString(host);
    port_ = port;
}

bool QtSocket::valid_port() const {
    return port_ >= 1 && port_ <= 65535;
}

void QtSocket::connect() {
    if (protocol_ == SocketProtocol::udp) {
        if (udp_.state() == QAbstractSocket::UnconnectedState) udp_.bind(QHostAddress::AnyIPv4, 0);
        return;
    }
    drop_connection();
    // A port outside 1 to 65535 must not wrap round to another one: nothing is connected.
    if (!valid_port()) return;
    connecting_ = true;
    tcp_.connectToHost(host_, static_cast<quint16>(port_));
}

void QtSocket::close() {
    drop_connection();
    udp_.close();
}

bool QtSocket::send(std::span<const std::uint8_t> bytes) {
    const auto* data = reinterpret_cast<const char*>(bytes.data());
    const auto size = static_cast<qint64>(bytes.size());
    if (protocol_ == SocketProtocol::udp) {
        if (udp_.state() == QAbstractSocket::UnconnectedState) udp_.bind(QHostAddress::AnyIPv4, 0);
        if (!valid_port()) return false;
        return udp_.writeDatagram(data, size, QHostAddress(host_), static_cast<quint16>(port_)) ==
               size;
    }
    switch (tcp_.state()) {
        case QAbstractSocket::ConnectedState:
            return tcp_.write(data, size) == size;
        case QAbstractSocket::HostLookupState:
        case QAbstractSocket::ConnectingState:
            // Qt would write what it holds into the socket even after the connect failed.
            held_for_connect_.append(data, size);
            return true;
        default:
            return false;
    }
}

bool QtSocket::peer_has_closed() const {
    if (protocol_ != SocketProtocol::tcp || tcp_.state() != QAbstractSocket::ConnectedState) {
        return false;
    }
    // Qt learns of the close only when its event loop reads the socket; the kernel knows now.
    char next = 0;
    const auto peeked =
        ::recv(static_cast<int>(tcp_.socketDescriptor()), &next, 1, MSG_PEEK | MSG_DONTWAIT);
    // 0: the far end's close is next in the stream; an error other than "nothing yet": a reset.
    return peeked == 0 || (peeked < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

void QtSocket::read_tcp() {
    const QByteArray bytes = tcp_.readAll();
    if (bytes.isEmpty() || !on_data_arrival) return;
    on_data_arrival({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                     static_cast<std::size_t>(bytes.size())},
                    "");
}

void QtSocket::read_datagrams() {
    while (udp_.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = udp_.receiveDatagram();
        const QByteArray bytes = datagram.data();
        if (!on_data_arrival) continue;
        bool is_ipv4 = false;
        const quint32 ipv4 = datagram.senderAddress().toIPv4Address(&is_ipv4);
        const std::string sender =
            is_ipv4 ? QHostAddress(ipv4).toString().toStdString() : std::string();
        on_data_arrival({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                         static_cast<std::size_t>(bytes.size())},
                        sender);
    }
}

}  // namespace tarvik::qt
