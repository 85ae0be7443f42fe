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

namespace {

int open_tcp_socket() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // One request per write; without this Nagle and delayed acknowledgement add up to 200 ms.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

// 0, or the error binding `fd` to the local port gave.
int bind_local_port(int fd, quint16 port) {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    return ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0 ? 0 : errno;
}

// 0 once the connect is under way, or the error it failed with at once.
int start_connect(int fd, quint32 address, quint16 port) {
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(port);
    remote.sin_addr.s_addr = htonl(address);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) == 0 ||
        errno == EINPROGRESS) {
        return 0;
    }
    return errno;
}

}  // namespace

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
        reset_ports_[connected_meter()].push_back(tcp_.localPort());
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

QtSocket::Meter QtSocket::connected_meter() const {
    return {tcp_.peerAddress().toIPv4Address(), tcp_.peerPort()};
}

// The meter may still hold the end of a connection we reset while the link was down; a connect
// from the same port makes it drop that end, where a one-client meter would otherwise leave the
// new connection waiting. Starts the connect from the oldest such port that is free; -1 when
// none is.
int QtSocket::connect_from_reset_port(const Meter& meter) {
    const auto found = reset_ports_.find(meter);
    if (found == reset_ports_.end()) return -1;
    std::vector<quint16>& ports = found->second;
    for (auto port = ports.begin(); port != ports.end();) {
        const int fd = open_tcp_socket();
        if (fd < 0) return -1;
        const int bind_error = bind_local_port(fd, *port);
        if (bind_error == 0) {
            connect_error_ = start_connect(fd, meter.address, meter.port);
            // Else a connection from this port to the meter is still open here.
            if (connect_error_ != EADDRINUSE && connect_error_ != EADDRNOTAVAIL) return fd;
        }
        ::close(fd);
        // A port in use frees up later; one we may not bind (a privileged one, say) never does.
        if (bind_error == 0 || bind_error == EADDRINUSE) {
            ++port;
        } else {
            port = ports.erase(port);
        }
    }
    if (ports.empty()) reset_ports_.erase(found);
    return -1;
}

void QtSocket::connect() {
    if (protocol_ == SocketProtocol::udp) {
        if (udp_.state() == QAbstractSocket::UnconnectedState) udp_.bind(QHostAddress::AnyIPv4, 0);
        return;
    }
    drop_connection(false);
    // A port outside 1 to 65535 must not wrap round to another one: nothing is connected.
    QHostAddress address;
    if (!valid_port() || !address.setAddress(host_) ||
        address.protocol() != QAbstractSocket::IPv4Protocol) {
        return;
    }
    const Meter meter{address.toIPv4Address(), static_cast<quint16>(port_)};
    int fd = connect_from_reset_port(meter);
    if (fd < 0) {
        fd = open_tcp_socket();
        // No socket to be had: nothing is connected, and a send fails.
        if (fd < 0) return;
        connect_error_ = start_connect(fd, meter.address, meter.port);
    }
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
    // The meter's old end from this port, if it held one, is gone.
    if (const auto found = reset_ports_.find(connected_meter()); found != reset_ports_.end()) {
        std::erase(found->second, tcp_.localPort());
        if (found->second.empty()) reset_ports_.erase(found);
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
