/*
 * Offers each incoming TCP connection to `on_connection_request` under a fresh request id, and
 * keeps the one connection the handler accepts. The server's newConnection signal drives
 * offer_connections, which files each pending socket in `offered_`, calls the handler, and deletes
 * the socket if the handler did not call accept with that id before returning. Accepting replaces
 * any earlier connection and routes its readyRead to read_connection, which passes the bytes to
 * `on_data_arrival`. The state is worked out from the accepted connection and the server.
 */
#include "qt/qt_listening_socket.h"

#include <utility>

namespace tarvik::qt {

QtListeningSocket::QtListeningSocket(QHostAddress address) : address_(std::move(address)) {
    // With `this` as context, the connection is dropped when this object is destroyed, so the
    // lambda never runs on a dead socket.
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] { offer_connections(); });
}

ListeningSocketState QtListeningSocket::state() const {
    // A connection whose peer has gone counts as not connected, so the state falls back to
    // whatever the server is doing.
    if (connection_ && connection_->state() == QAbstractSocket::ConnectedState) {
        return ListeningSocketState::connected;
    }
    return server_.isListening() ? ListeningSocketState::listening : ListeningSocketState::closed;
}

bool QtListeningSocket::listen(int port) {
    // Checked before the cast so that, for example, 70000 is refused instead of wrapping to port
    // 4464; port 0 passes and lets the system pick one, which local_port then reports.
    if (port < 0 || port > 65535) return false;
    return server_.listen(address_, static_cast<quint16>(port));
}

void QtListeningSocket::close() {
    server_.close();
    // deleteLater defers the deletion to the event loop, so this can run from inside one of the
    // connection's own signals.
    if (connection_) connection_->deleteLater();
    connection_.clear();
}

void QtListeningSocket::accept(int request_id) {
    const auto offered = offered_.find(request_id);
    // Unknown ids, ids already accepted or refused, and sockets already deleted (a null QPointer)
    // are ignored.
    if (offered == offered_.end() || !offered->second) return;
    // Only one connection is kept: accepting another discards the current one.
    if (connection_) connection_->deleteLater();
    connection_ = offered->second;
    offered_.erase(offered);
    QObject::connect(connection_, &QTcpSocket::readyRead, this, [this] { read_connection(); });
    // Bytes may have come before the request was accepted.
    if (connection_->bytesAvailable() > 0) read_connection();
}

std::string QtListeningSocket::peer_address() const {
    if (!connection_) return {};
    bool is_ipv4 = false;
    const quint32 ipv4 = connection_->peerAddress().toIPv4Address(&is_ipv4);
    // Empty when nothing is connected or the peer's address has no IPv4 form.
    return is_ipv4 ? QHostAddress(ipv4).toString().toStdString() : std::string();
}

bool QtListeningSocket::send(std::span<const std::uint8_t> bytes) {
    if (!connection_ || connection_->state() != QAbstractSocket::ConnectedState) return false;
    const auto size = static_cast<qint64>(bytes.size());
    // A write that buffers fewer bytes than given, or fails with -1, counts as a failed send.
    return connection_->write(reinterpret_cast<const char*>(bytes.data()), size) == size;
}

void QtListeningSocket::offer_connections() {
    // Drains every pending connection, not just one, on each signal.
    while (QTcpSocket* incoming = server_.nextPendingConnection()) {
        // Offered connections belong to this socket, not to the server it may close.
        incoming->setParent(this);
        // Ids start at 1 and only grow, so an id is never offered twice.
        const int request_id = next_request_id_++;
        offered_[request_id] = incoming;
        // The handler has to call accept(request_id) from inside this call: once it returns, the
        // entry is removed.
        if (on_connection_request) on_connection_request(request_id);
        // A request left unaccepted by the handler is refused.
        if (const auto left = offered_.find(request_id); left != offered_.end()) {
            if (left->second) left->second->deleteLater();
            offered_.erase(left);
        }
    }
}

void QtListeningSocket::read_connection() {
    if (!connection_) return;
    // The span handed on points into `bytes`, so it is valid only for the length of the callback.
    const QByteArray bytes = connection_->readAll();
    if (bytes.isEmpty() || !on_data_arrival) return;
    on_data_arrival({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                     static_cast<std::size_t>(bytes.size())});
}

}  // namespace tarvik::qt
