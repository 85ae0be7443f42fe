/*
 * Checks how send_query behaves in device search mode against the fixture's scripted socket. The
 * probe is one UDP broadcast datagram that starts Timer3 as a ten-second wait for an answer. A
 * probe that cannot be sent opens Form6 with the no-device message instead of starting the timer.
 * Any answer delivered stops Timer3 and hides Form6, and marks no connection established.
 */
#include <gtest/gtest.h>

#include "support/window_fixture.h"
#include "transport/send_query.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

// The scripted socket records the probe; nothing goes onto a network.
class DiscoveryProbe : public testing::WindowFixture {};

TEST_F(DiscoveryProbe, IsOneByteDatagramToEveryMeterFollowedByTheNoAnswerTimer) {
    w.setup.device_search_mode = true;
    // A pending mapping read does not change the search: the probe still goes out alone.
    w.mapping.uar_read_pending = true;
    send_query(w, 0, 0);
    EXPECT_EQ(socket.protocol(), SocketProtocol::udp);
    EXPECT_EQ(socket.remote_host, "255.255.255.255");
    EXPECT_EQ(socket.remote_port, 30303);
    ASSERT_EQ(socket.sent.size(), 1U);
    EXPECT_EQ(socket.sent[0], std::vector<std::uint8_t>{0x44});
    EXPECT_TRUE(w.Timer3.enabled());
    EXPECT_EQ(w.Timer3.interval(), 10000);
    EXPECT_FALSE(w.Form6.form.visible());
}

TEST_F(DiscoveryProbe, AProbeThatCannotBeSentShowsTheDeviceStatusWindow) {
    w.setup.device_search_mode = true;
    socket.fail_sends = true;
    send_query(w, 0, 0);
    EXPECT_TRUE(w.Form6.form.visible());
    EXPECT_EQ(w.Form6.form.caption(), "DEVICE_STATUS");
    EXPECT_EQ(w.Form6.Label1.caption(), "NO DEVICE CONNECTED");
    EXPECT_FALSE(w.Timer3.enabled());
    w.Form6.Command1.click();
    EXPECT_FALSE(w.Form6.form.visible());
}

TEST_F(DiscoveryProbe, AnAnswerIsReadAsTextAndEndsTheWait) {
    w.setup.device_search_mode = true;
    send_query(w, 0, 0);
    w.Form6.form.set_visible(true);
    const std::string answer = "METER-7\r\n00-11-22-33-44-55\r\n";
    // The answer comes from a loopback sender, and connection_established stays false, so a search
    // answer alone opens no link.
    socket.deliver({answer.begin(), answer.end()}, "127.0.0.1");
    EXPECT_FALSE(w.transport.connection_established);
    EXPECT_FALSE(w.Timer3.enabled());
    EXPECT_FALSE(w.Form6.form.visible());
}

}  // namespace
}  // namespace tarvik
