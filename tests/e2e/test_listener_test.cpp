/*
 * Tests the test listener window on a real Qt listening socket bound to loopback, working it
 * through its buttons and text boxes. A peer QTcpSocket connects, sends and receives, and the test
 * checks the status text, the socket's state and the bytes the peer gets. Socket work happens in
 * Qt's event loop, so run_events_until keeps pumping events until a condition holds or its time
 * runs out.
 */
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <string>

#include "qt/qt_listening_socket.h"
#include "qt_window_fixture.h"
#include "setup/test_listener.h"
#include "window/test_listener_window.h"

namespace tarvik {
namespace {

using namespace std::chrono_literals;
using testing::run_events_until;

// The test listener window on a real socket, listening on loopback only.
class TestListener : public ::testing::Test {
  protected:
    // Binds the window's events, then runs its load handler, as opening the window would.
    TestListener() {
        bind_test_listener_events(form);
        Form2_Form_Load(form);
    }

    // Listens on a port the kernel has just given out, and connects a peer to it.
    void listen_and_connect() {
        // Listening on port 0 makes the kernel pick a free port; closing the probe frees that port
        // for cmdListen to bind.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        form.txtPort.set_text(std::to_string(probe.serverPort()));
        probe.close();
        form.cmdListen.click();
        // A port of zero would mean the listen failed.
        ASSERT_NE(socket.local_port(), 0);
        peer.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(socket.local_port()));
        // The first status text appears once the connection has been accepted.
        ASSERT_TRUE(run_events_until([&] { return !form.txtStatus.text().empty(); }, 5s));
    }

    // Declared first, so the Qt application exists before the socket, form and peer are built and
    // outlives them.
    QCoreApplication& application = testing::qt_application();
    qt::QtListeningSocket socket{QHostAddress::LocalHost};
    TestListenerWindow form{socket};
    QTcpSocket peer;
};

TEST_F(TestListener, StartsWithAnEmptyLogAndTheDesignPort) {
    EXPECT_EQ(form.form.caption(), "Form2");
    EXPECT_EQ(form.txtStatus.text(), "");
    EXPECT_EQ(form.txtPort.text(), "12345");
}

TEST_F(TestListener, AcceptsAPeerAndLogsWhatItSendsLineByLine) {
    listen_and_connect();
    EXPECT_EQ(form.txtStatus.text(), "Accepted connection from: 127.0.0.1\r\n");
    EXPECT_EQ(socket.state(), ListeningSocketState::connected);

    peer.write("abc");
    ASSERT_TRUE(run_events_until([&] { return form.txtStatus.text().ends_with("abc\r\n"); }, 5s));
    peer.write("de");
    ASSERT_TRUE(run_events_until([&] { return form.txtStatus.text().ends_with("de\r\n"); }, 5s));
    EXPECT_EQ(form.txtStatus.text(), "Accepted connection from: 127.0.0.1\r\nabc\r\nde\r\n");
}

TEST_F(TestListener, SendsTheTypedTextAsItStands) {
    listen_and_connect();
    form.txtSend.set_text("abc");
    form.cmdSend.click();
    ASSERT_TRUE(run_events_until([&] { return peer.bytesAvailable() >= 3; }, 5s));
    EXPECT_EQ(peer.readAll(), QByteArray("abc"));
}

TEST_F(TestListener, ServesOnePeerAtATime) {
    listen_and_connect();
    QTcpSocket second;
    second.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(socket.local_port()));
    // Pumps events for 200 ms with no stop condition, giving the second connection time to be
    // accepted if it were going to be.
    run_events_until([] { return false; }, 200ms);
    EXPECT_EQ(form.txtStatus.text(), "Accepted connection from: 127.0.0.1\r\n")
        << "the socket no longer listens once it holds a connection";
}

TEST_F(TestListener, NothingGoesWrongWithoutAPortOrAPeer) {
    // "port" is not a number, so the listen fails and the socket stays closed; sending with no
    // peer then adds nothing to the status.
    form.txtPort.set_text("port");
    form.cmdListen.click();
    EXPECT_EQ(socket.state(), ListeningSocketState::closed);
    form.cmdSend.click();
    EXPECT_EQ(form.txtStatus.text(), "");
}

}  // namespace
}  // namespace tarvik
