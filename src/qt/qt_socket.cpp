#include "qt/qt_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QHostAddress>
#include <QNetworkDatagram>
#include <cerrno>
#include <utility>

namespace tarvik::qt {

QtSocket::QtSocket() {
    QObject::connect(&tcp_, &QTcpSocket::readyRead, this, [this] { read_tcp(); });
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
    stop_watching_connect();
    if (connecting_fd_ >= 0) ::close(connecting_fd_);
}

void QtSocket::stop_watching_connect() {
    if (!connect_watch_) return;
    // It may be the notifier whose signal is running now.
    connect_watch_->setEnabled(false);
    connect_watch_.release()->deleteLater();
}

void QtSocket::drop_connection(bool with_reset) {
    held_for_connect_.clear();
    if (connecting_fd_ >= 0) {
        stop_watching_connect();
        ::close(std::exchange(connecting_fd_, -1));
    }
    if (tcp_.state() == QAbstractSocket::UnconnectedState) return;
    if (with_reset) {
        const linger at_once{1, 0};
        ::setsockopt(static_cast<int>(tcp_.socketDescriptor()), SOL_SOCKET, SO_LINGER, &at_once,
                     sizeof at_once);
        reset_connection_ = ResetConnection{tcp_.peerAddress(), tcp_.peerPort(), tcp_.localPort()};
    }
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

int QtSocket::start_connect(const QHostAddress& meter, bool from_reset_port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // One request per write; without this Nagle and delayed acknowledgement add up to 200 ms.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (from_reset_port) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(reset_connection_->local_port);
        // Taken meanwhile: any port will do.
        ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local);
    }
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<std::uint16_t>(port_));
    remote.sin_addr.s_addr = htonl(meter.toIPv4Address());
    connect_error_ = 0;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) != 0 &&
        errno != EINPROGRESS) {
        connect_error_ = errno;
    }
    return fd;
}

void QtSocket::connect() {
    if (protocol_ == SocketProtocol::udp) {
        if (udp_.state() == QAbstractSocket::UnconnectedState) udp_.bind(QHostAddress::AnyIPv4, 0);
        return;
    }
    drop_connection(false);
    // A port outside 1 to 65535 must not wrap round to another one: nothing is connected.
    QHostAddress meter;
    if (!valid_port() || !meter.setAddress(host_) ||
        meter.protocol() != QAbstractSocket::IPv4Protocol) {
        return;
    }
    // The meter may still hold the end of a connection we reset while the link was down; a
    // connect from the same port makes it drop that end, where a one-client meter would
    // otherwise leave the new connection waiting.
    const bool from_reset_port = reset_connection_ && reset_connection_->meter == meter &&
                                 reset_connection_->meter_port == port_;
    int fd = start_connect(meter, from_reset_port);
    if (from_reset_port && (connect_error_ == EADDRINUSE || connect_error_ == EADDRNOTAVAIL)) {
        ::close(fd);
        fd = start_connect(meter, false);
    }
    // No socket to be had: nothing is connected, and a send fails.
    if (fd < 0) return;
    connecting_fd_ = fd;
    // A connect that comes up, or fails (even at once), makes the socket writable.
    connect_watch_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
    QObject::connect(connect_watch_.get(), &QSocketNotifier::activated, this,
                     [this] { finish_connect(); });
}

void QtSocket::finish_connect() {
    stop_watching_connect();
    const int fd = std::exchange(connecting_fd_, -1);
    int error = connect_error_;
    socklen_t size = sizeof error;
    if (error == 0 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
    if (error != 0 || !tcp_.setSocketDescriptor(fd, QAbstractSocket::ConnectedState)) {
        ::close(fd);
        held_for_connect_.clear();
        if (on_connect_failed) on_connect_failed();
        return;
    }
    if (reset_connection_ && tcp_.localPort() == reset_connection_->local_port &&
        tcp_.peerAddress() == reset_connection_->meter) {
        reset_connection_.reset();
    }
    tcp_.write(held_for_connect_);
    held_for_connect_.clear();
    if (on_connected) on_connected();
}

void QtSocket::close() {
    drop_connection(false);
    udp_.close();
}

void QtSocket::reset() {
    drop_connection(true);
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
    if (connecting_fd_ >= 0) {
        held_for_connect_.append(data, size);
        return true;
    }
    return tcp_.state() == QAbstractSocket::ConnectedState && tcp_.write(data, size) == size;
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
