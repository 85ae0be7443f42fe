#include "qt/qt_socket.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "qt_window_fixture.h"
#include "support/private_network.h"
#include "window_in_namespace.h"

namespace tarvik {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// Connects `socket` to `server`; the server's end of the connection, or nullptr when none came.
QTcpSocket* connect_to(qt::QtSocket& socket, QTcpServer& server) {
    socket.set_remote("127.0.0.1", server.serverPort());
    socket.connect();
    if (!testing::run_events_until([&] { return server.hasPendingConnections(); }, 5s)) {
        return nullptr;
    }
    testing::run_events_until([] { return false; }, 50ms);
    return server.nextPendingConnection();
}

class QtSocketTest : public ::testing::Test {
  protected:
    QCoreApplication& application = testing::qt_application();
    qt::QtSocket socket;
    Bytes arrived;
    std::string sender = "none";

    QtSocketTest() {
        socket.on_data_arrival = [this](std::span<const std::uint8_t> bytes,
                                        const std::string& from) {
            arrived.insert(arrived.end(), bytes.begin(), bytes.end());
            sender = from;
        };
    }

    QTcpSocket* connect_to(QTcpServer& server) { return tarvik::connect_to(socket, server); }
};

TEST_F(QtSocketTest, ATcpSendFailsWhileNoConnectIsUnderWay) {
    const Bytes frame{1, 2, 3};
    EXPECT_FALSE(socket.send(frame));
    socket.set_remote("127.0.0.1", 70000);
    socket.connect();
    EXPECT_FALSE(socket.send(frame)) << "a port beyond 65535 connects nothing";
}

TEST_F(QtSocketTest, AFrameSentWhileConnectingArrivesWholeAndTheReplyComesBack) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    socket.set_remote("127.0.0.1", server.serverPort());
    socket.connect();
    const Bytes frame{0, 0, 0, 0, 0, 6, 1, 4, 0, 0, 0, 40};
    EXPECT_TRUE(socket.send(frame));

    ASSERT_TRUE(testing::run_events_until([&] { return server.hasPendingConnections(); }, 5s));
    QTcpSocket* peer = server.nextPendingConnection();
    QByteArray received;
    ASSERT_TRUE(testing::run_events_until(
        [&] {
            received += peer->readAll();
            return received.size() >= static_cast<int>(frame.size());
        },
        5s));
    EXPECT_EQ(Bytes(received.begin(), received.end()), frame);

    peer->write("\x00\x00\x00\x00\x00\x03\x01\x84\x02", 9);
    ASSERT_TRUE(testing::run_events_until([&] { return arrived.size() == 9; }, 5s));
    EXPECT_EQ(arrived[7], 0x84);
    EXPECT_EQ(sender, "");

    socket.close();
    EXPECT_FALSE(socket.send(frame));
}

// Qt writes the bytes it holds for a connect into the socket even once the connect has failed,
// and warns that it writes to a socket that is not connected.
TEST_F(QtSocketTest, AFrameSentWhileTheConnectIsRefusedGoesNowhere) {
    QTcpServer closed_port;
    ASSERT_TRUE(closed_port.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed_port.serverPort();
    closed_port.close();
    bool refused = false;
    socket.on_connect_failed = [&] { refused = true; };

    socket.set_remote("127.0.0.1", port);
    socket.connect();
    EXPECT_TRUE(socket.send(Bytes{0, 0, 0, 0, 0, 6, 1, 4, 0, 0, 0, 40}))
        << "queued for the connect";
    ASSERT_TRUE(testing::run_events_until([&] { return refused; }, 5s));
    testing::run_events_until([] { return false; }, 200ms);
    EXPECT_FALSE(socket.send(Bytes{1}));
}

// What the far end reads of a connection we dropped: its close in order, or a reset.
std::string how_the_far_end_saw_it_end(const QTcpSocket& peer) {
    char next = 0;
    const auto read = ::recv(static_cast<int>(peer.socketDescriptor()), &next, 1, MSG_DONTWAIT);
    if (read == 0) return "closed";
    if (read < 0 && errno == ECONNRESET) return "reset";
    return "still open";
}

// Which port a connection came from, against the ports it is compared with.
std::string port_seen(const QTcpSocket* peer, quint16 expected, const std::string& expected_name) {
    if (peer == nullptr) return "no connection";
    return peer->peerPort() == expected ? expected_name : "another port";
}

// The tests of the reset connections' ports run alone in a network of their own
// (expect_in_private_network): elsewhere another program's connection to another address may
// share a freed port, which this program then cannot bind, and the connect rightly comes from
// another port.
using testing::expect_in_private_network;

// Connects `socket` to `server` and drops the connection with a reset; the server's end of it, or
// nullptr when none came.
QTcpSocket* connect_and_reset(qt::QtSocket& socket, QTcpServer& server) {
    QTcpSocket* peer = connect_to(socket, server);
    if (peer != nullptr) socket.reset();
    return peer;
}

// How the far end saw a reset connection and a closed one end, and where the connects after
// each came from.
std::string ends_and_ports_after_a_reset_and_a_close() {
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) return "no server";
    qt::QtSocket socket;
    QTcpSocket* first = connect_and_reset(socket, server);
    if (first == nullptr) return "no connection";
    const quint16 first_port = first->peerPort();
    std::this_thread::sleep_for(50ms);
    std::string seen = "first " + how_the_far_end_saw_it_end(*first);

    QTcpSocket* second = connect_to(socket, server);
    seen += "; second from " + port_seen(second, first_port, "its port");
    if (second == nullptr) return seen;
    const quint16 second_port = second->peerPort();
    socket.close();
    std::this_thread::sleep_for(50ms);
    seen += ", " + how_the_far_end_saw_it_end(*second);

    const QTcpSocket* third = connect_to(socket, server);
    return seen + "; third from " + port_seen(third, second_port, "the closed one's port");
}

// A reset connection's end at the meter may still be open (the reset was lost with the link):
// the next connect from the same port makes the meter drop it. A close in order needs no such
// care, and its port is not free for a while.
TEST(QtSocketConnect, AResetEndsTheConnectionAtOnceAndTheNextConnectComesFromTheSamePort) {
    expect_in_private_network(ends_and_ports_after_a_reset_and_a_close,
                              "first reset; second from its port, closed; third from another port");
}

int open_descriptors() {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                          std::filesystem::directory_iterator()));
}

// Where the connects come from while another socket holds the reset connection's port, and once
// it has let the port go.
std::string ports_while_another_socket_held_the_reset_port() {
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) return "no server";
    qt::QtSocket socket;
    QTcpSocket* first = connect_and_reset(socket, server);
    if (first == nullptr) return "no connection";
    const quint16 first_port = first->peerPort();
    delete first;

    auto other_socket = std::make_unique<QTcpServer>();
    if (!other_socket->listen(QHostAddress::LocalHost, first_port)) return "port not taken";
    const int descriptors = open_descriptors();
    QTcpSocket* instead = connect_to(socket, server);
    std::string seen = "held: " + port_seen(instead, first_port, "its port");
    if (instead == nullptr) return seen;
    const quint16 instead_port = instead->peerPort();
    socket.reset();
    delete instead;
    if (open_descriptors() != descriptors) seen += ", a descriptor left open";
    other_socket.reset();

    seen += "; free: " + port_seen(connect_to(socket, server), first_port, "its port");
    socket.close();
    return seen + "; next: " +
           port_seen(connect_to(socket, server), instead_port, "the port used instead");
}

// Another socket may hold the reset connection's port when the next connect is made, which then
// comes from another port: the meter's old end is still to be cleared once the port is free. The
// end of the connection made instead may be open at the meter too, waiting behind the old one.
TEST(QtSocketConnect, AResetConnectionsPortHeldByAnotherSocketIsTriedAgainOnceItIsFree) {
    expect_in_private_network(ports_while_another_socket_held_the_reset_port,
                              "held: another port; free: its port; next: the port used instead");
}

// Where the connects to two meters come from after a connection to each was reset.
std::string ports_of_two_meters_after_their_resets() {
    QTcpServer meters[2];
    quint16 reset_ports[2] = {};
    qt::QtSocket socket;
    for (int meter = 0; meter < 2; ++meter) {
        if (!meters[meter].listen(QHostAddress::LocalHost, 0)) return "no server";
        const QTcpSocket* peer = connect_and_reset(socket, meters[meter]);
        if (peer == nullptr) return "no connection";
        reset_ports[meter] = peer->peerPort();
    }
    std::string seen;
    for (int meter = 0; meter < 2; ++meter) {
        seen += (meter == 0 ? "meter 0 " : "; meter 1 ") +
                port_seen(connect_to(socket, meters[meter]), reset_ports[meter], "its own");
    }
    return seen;
}

TEST(QtSocketConnect, EachMeterKeepsItsOwnResetConnectionsPort) {
    expect_in_private_network(ports_of_two_meters_after_their_resets,
                              "meter 0 its own; meter 1 its own");
}

TEST_F(QtSocketTest, OnlyTheFarEndClosingTheConnectionIsReported) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    int peer_closes = 0;
    socket.on_peer_closed = [&] { ++peer_closes; };

    QTcpSocket* peer = connect_to(server);
    ASSERT_NE(peer, nullptr);
    peer->close();
    ASSERT_TRUE(testing::run_events_until([&] { return peer_closes == 1; }, 5s));
    EXPECT_FALSE(socket.send(Bytes{1})) << "closed";

    ASSERT_NE(connect_to(server), nullptr);
    socket.connect();
    ASSERT_NE(connect_to(server), nullptr);
    socket.close();
    testing::run_events_until([] { return false; }, 100ms);
    EXPECT_EQ(peer_closes, 1) << "our own connect and close drop connections silently";
}

// Qt reads the far end's close only when its event loop comes to the socket; the kernel has it as
// soon as it arrives.
TEST_F(QtSocketTest, AConnectionTheFarEndClosedIsSeenBeforeTheEventLoopTellsIt) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    int peer_closes = 0;
    socket.on_peer_closed = [&] { ++peer_closes; };
    EXPECT_FALSE(socket.peer_has_closed()) << "nothing connected";
    socket.set_remote("127.0.0.1", server.serverPort());
    socket.connect();
    ASSERT_TRUE(testing::run_events_until([&] { return server.hasPendingConnections(); }, 5s));
    testing::run_events_until([] { return false; }, 50ms);
    QTcpSocket* peer = server.nextPendingConnection();
    EXPECT_FALSE(socket.peer_has_closed()) << "up and open";

    peer->close();
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(socket.peer_has_closed());
    EXPECT_EQ(peer_closes, 0) << "not told yet";

    ASSERT_TRUE(testing::run_events_until([&] { return peer_closes == 1; }, 5s));
    EXPECT_FALSE(socket.peer_has_closed()) << "told, and closed";
}

TEST_F(QtSocketTest, ADatagramArrivesWithItsSendersDottedAddress) {
    QUdpSocket peer;
    ASSERT_TRUE(peer.bind(QHostAddress::LocalHost, 0));
    socket.set_protocol(SocketProtocol::udp);
    socket.set_remote("127.0.0.1", peer.localPort());
    socket.connect();
    ASSERT_TRUE(socket.send(Bytes{0x44}));

    ASSERT_TRUE(testing::run_events_until([&] { return peer.hasPendingDatagrams(); }, 5s));
    QHostAddress from;
    quint16 from_port = 0;
    char probe = 0;
    ASSERT_EQ(peer.readDatagram(&probe, 1, &from, &from_port), 1);
    EXPECT_EQ(probe, 0x44);
    peer.writeDatagram("METER\r\n", from, from_port);

    ASSERT_TRUE(testing::run_events_until([&] { return !arrived.empty(); }, 5s));
    EXPECT_EQ(sender, "127.0.0.1");
    EXPECT_EQ(std::string(arrived.begin(), arrived.end()), "METER\r\n");
}

// Qt tries every address twice: a meter that refuses would see two connects per attempt.
std::string connects_of_a_refused_attempt() {
    qt::QtSocket socket;
    bool refused = false;
    socket.on_connect_failed = [&] { refused = true; };
    const long before = tcp_connects_made();
    socket.set_remote("127.0.0.1", 9);
    socket.connect();
    if (!testing::run_events_until([&] { return refused; }, 5s)) return "not refused";
    testing::run_events_until([] { return false; }, 100ms);
    return std::to_string(tcp_connects_made() - before);
}

TEST(QtSocketConnect, ARefusedAttemptIsOneConnect) {
    expect_in_private_network(connects_of_a_refused_attempt, "1");
}

void write_ipv4_setting(const std::string& name, const std::string& value) {
    std::ofstream setting("/proc/sys/net/ipv4/" + name);
    setting << value;
    setting.close();
    if (!setting) throw std::runtime_error("could not set " + name + " to " + value);
}

// Takes from this thread the right to bind ports below ip_unprivileged_port_start.
void give_up_binding_privileged_ports() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> capabilities{};
    if (::syscall(SYS_capget, &header, capabilities.data()) != 0) {
        throw std::runtime_error("capget failed");
    }
    capabilities[0].effective &= ~(1U << CAP_NET_BIND_SERVICE);
    if (::syscall(SYS_capset, &header, capabilities.data()) != 0) {
        throw std::runtime_error("capset failed");
    }
}

// Where the connects after a reset come from when its port becomes one this program may not bind,
// and then one it may bind again.
std::string ports_after_the_reset_port_became_privileged() {
    write_ipv4_setting("ip_local_port_range", "40000 40099");
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) return "no server";
    qt::QtSocket socket;
    const QTcpSocket* peer = connect_and_reset(socket, server);
    if (peer == nullptr) return "no connection";
    const quint16 reset_port = peer->peerPort();

    write_ipv4_setting("ip_local_port_range", "50000 50099");
    write_ipv4_setting("ip_unprivileged_port_start", "50000");
    give_up_binding_privileged_ports();
    const auto from = [&] {
        const QTcpSocket* next = connect_to(socket, server);
        if (next == nullptr) return std::string("no connection");
        return next->peerPort() == reset_port ? std::string("its port") : "another port";
    };
    std::string seen = "privileged: " + from();
    socket.close();
    write_ipv4_setting("ip_unprivileged_port_start", "1024");
    return seen + ", bindable again: " + from();
}

// A port this program may not bind never frees up: tried on every connect, it would be remembered
// for ever.
TEST(QtSocketConnect, AResetPortThatMayNotBeBoundIsForgotten) {
    expect_in_private_network(ports_after_the_reset_port_became_privileged,
                              "privileged: another port, bindable again: another port");
}

// Where the connects come from, cycle after cycle, when the meter ends the connection made from a
// reset connection's port: that port's TIME_WAIT lies at the meter's end, so here it is free, and
// would be taken again were it still kept.
std::string ports_after_the_meter_ended_connections_from_reset_ports() {
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) return "no server";
    qt::QtSocket socket;
    int peer_closes = 0;
    socket.on_peer_closed = [&] { ++peer_closes; };
    std::vector<quint16> reset_ports;
    std::string seen;
    const QTcpSocket* peer = connect_to(socket, server);
    for (int cycle = 1; cycle <= 3; ++cycle) {
        if (peer == nullptr) return seen + "no connection";
        if (cycle > 1) seen += "; ";
        reset_ports.push_back(peer->peerPort());
        socket.reset();
        QTcpSocket* again = connect_to(socket, server);
        if (again == nullptr) return seen + "no connection";
        seen += again->peerPort() == reset_ports.back() ? "its port" : "another port";
        again->close();
        if (!testing::run_events_until([&] { return peer_closes == cycle; }, 5s)) {
            return seen + ", the meter's close unheard";
        }
        // Our FIN acknowledged, the port is free.
        testing::run_events_until([] { return false; }, 50ms);
        peer = connect_to(socket, server);
        if (peer == nullptr) return seen + ", no connection";
        seen += std::ranges::count(reset_ports, peer->peerPort()) == 0 ? ", then a fresh port"
                                                                       : ", then a reset port";
    }
    return seen;
}

// Once a connection from a reset connection's port has come up, the meter's old end is gone and
// the port is forgotten. Alone in its network, so no other program's connection shares the port.
TEST(QtSocketConnect, AResetConnectionsPortIsForgottenOnceAConnectionFromItCameUp) {
    expect_in_private_network(
        ports_after_the_meter_ended_connections_from_reset_ports,
        "its port, then a fresh port; its port, then a fresh port; its port, then a fresh port");
}

}  // namespace
}  // namespace tarvik
