#include "qt/qt_socket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <cerrno>
#include <string>
#include <thread>
#include <vector>

#include "qt_window_fixture.h"
#include "support/private_network.h"

namespace tarvik {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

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

    // Connects to `server`; its end of the connection, or nullptr when none came.
    QTcpSocket* connect_to(QTcpServer& server) {
        socket.set_remote("127.0.0.1", server.serverPort());
        socket.connect();
        if (!testing::run_events_until([&] { return server.hasPendingConnections(); }, 5s)) {
            return nullptr;
        }
        testing::run_events_until([] { return false; }, 50ms);
        return server.nextPendingConnection();
    }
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

// A reset connection's end at the meter may still be open (the reset was lost with the link):
// the next connect from the same port makes the meter drop it. A close in order needs no such
// care, and its port is not free for a while.
TEST_F(QtSocketTest, AResetEndsTheConnectionAtOnceAndTheNextConnectComesFromTheSamePort) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));

    QTcpSocket* first = connect_to(server);
    ASSERT_NE(first, nullptr);
    const quint16 first_port = first->peerPort();
    socket.reset();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(how_the_far_end_saw_it_end(*first), "reset");

    QTcpSocket* second = connect_to(server);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->peerPort(), first_port);
    const quint16 second_port = second->peerPort();
    socket.close();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(how_the_far_end_saw_it_end(*second), "closed");

    QTcpSocket* third = connect_to(server);
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third->peerPort(), second_port);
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
    QCoreApplication& application = testing::qt_application();
    (void)application;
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
    const auto run = run_in_private_network(connects_of_a_refused_attempt);
    if (run.refused) GTEST_SKIP() << "no private network namespace here: " << *run.refused;
    ASSERT_TRUE(run.succeeded) << run.output;
    EXPECT_EQ(run.output, "1");
}

}  // namespace
}  // namespace tarvik
