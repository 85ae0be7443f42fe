#include <gtest/gtest.h>

#include <filesystem>

#include "connection/address_check.h"
#include "polling_fixture.h"
#include "window/main_window.h"
#include "window/status_texts.h"

namespace tarvik {
namespace {

struct AddressCase {
    const char* text;
    bool valid;
};

void PrintTo(const AddressCase& address, std::ostream* out) {
    *out << '"' << address.text << '"';
}

class AddressCheck : public testing::PollingFixture,
                     public ::testing::WithParamInterface<AddressCase> {};

TEST_P(AddressCheck, AcceptsFourDecimalNumbersFrom0To255) {
    w.txtHost.set_text(GetParam().text);
    EXPECT_EQ(ipaddress_value_check(w), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, AddressCheck,
    ::testing::Values(AddressCase{"192.168.1.10", true}, AddressCase{"010.001.000.009", true},
                      AddressCase{"0.0.0.0", true}, AddressCase{"255.255.255.255", true},
                      AddressCase{"192.168.1.256", false}, AddressCase{"192.168.1", false},
                      AddressCase{"192.168.1.10.5", false}, AddressCase{"192.168.1.", false},
                      AddressCase{"192..1.10", false}, AddressCase{".168.1.10", false},
                      AddressCase{"a.b.c.d", false}, AddressCase{"1.2.3.-4", false},
                      AddressCase{"1.2.3.+4", false}, AddressCase{" 1.2.3.4", false},
                      AddressCase{"1.2.3.99999999999", false}));

class ConnectionBar : public testing::PollingFixture {
  protected:
    bool any_log_file() const {
        const auto folder = log_folder / "TARVIK_LOG_FILES";
        return std::filesystem::exists(folder) && !std::filesystem::is_empty(folder);
    }
};

TEST_F(ConnectionBar, ConnectWithAnEmptyAddressIsRefusedAndDisablesTheButton) {
    select_tab(tab_read_only_3x);
    w.cmdConnect.click();
    EXPECT_TRUE(w.ipaddress_check_for_3x.visible());
    EXPECT_EQ(w.ipaddress_check_for_3x.text(), "INVALID IPADDRESS");
    EXPECT_FALSE(w.cmdConnect.enabled());
    EXPECT_EQ(socket.connects, 0);
    EXPECT_TRUE(w.log.log_workbook_needed);
    EXPECT_FALSE(w.polling.log_started);
}

TEST_F(ConnectionBar, ConnectWithAPortOutside1To65535IsRefusedWithAClearMessage) {
    for (const char* port : {"", "0", "65536", "99999999999"}) {
        select_tab(tab_read_only_3x);
        w.txtHost.set_text(meter_address);
        w.txtPort.set_text(port);
        const int connects = socket.connects;
        w.cmdConnect.click();
        EXPECT_EQ(w.ipaddress_check_for_3x.text(), "INVALID PORT NUMBER (1 to 65535)") << port;
        EXPECT_EQ(socket.connects, connects) << port;
        EXPECT_NE(w.cmdConnect.caption(), "DISCONNECT") << port;
        EXPECT_FALSE(w.polling.log_started) << port;
    }
}

TEST_F(ConnectionBar, AnAddressWithLeadingZerosReachesTheSocketAsDecimals) {
    select_tab(tab_read_only_3x);
    w.txtHost.set_text("010.001.000.009");
    w.txtPort.set_text("0502");
    w.cmdConnect.click();
    EXPECT_EQ(socket.remote_host, "10.1.0.9");
    EXPECT_EQ(socket.remote_port, 502);
    EXPECT_EQ(w.polling.ipaddress_check, 255);
}

TEST_F(ConnectionBar, ThePressDoesNothingOffTheMeasurementTabs) {
    select_tab(tab_read_write_4x);
    w.txtHost.set_text(meter_address);
    ASSERT_TRUE(w.cmdConnect.enabled());
    w.cmdConnect.click();
    EXPECT_FALSE(w.polling.log_started);
    EXPECT_FALSE(w.polling.connection_status);
    EXPECT_FALSE(w.Timer5.enabled());
}

TEST_F(ConnectionBar, ConnectDisconnectConnectKeepsTheSocketAndOpensANewLog) {
    connect_on(tab_read_only_3x);
    EXPECT_EQ(w.cmdConnect.caption(), "DISCONNECT");
    EXPECT_TRUE(w.polling.connection_status);
    EXPECT_TRUE(w.polling.monitoring_active);
    EXPECT_TRUE(w.polling.polling_3x);
    EXPECT_TRUE(w.log.log_connection_active);
    EXPECT_TRUE(w.excel_address.locked());
    const std::string first_log = w.excel_address.text();
    run_meter(1000);
    const int connects = socket.connects;
    const int closes = socket.closes;

    loop.advance(1000);
    w.cmdConnect.click();
    EXPECT_EQ(w.cmdConnect.caption(), "CONNECT");
    EXPECT_FALSE(w.Timer1.enabled());
    EXPECT_EQ(w.polling.poll_block_index, 0);
    EXPECT_TRUE(w.log.log_closed);
    wait_for_saves();
    EXPECT_TRUE(std::filesystem::exists(first_log)) << "saved at DISCONNECT";
    EXPECT_TRUE(w.excel_address.locked());

    loop.advance(1000);
    w.cmdConnect.click();
    EXPECT_EQ(w.cmdConnect.caption(), "DISCONNECT");
    EXPECT_FALSE(w.log.log_closed);
    EXPECT_NE(w.excel_address.text(), first_log);
    EXPECT_EQ(socket.connects, connects);
    EXPECT_EQ(socket.closes, closes);
}

TEST_F(ConnectionBar, AfterDisconnectNothingMoreIsAskedOfTheMeter) {
    connect_on(tab_read_only_3x);
    run_meter(1000);
    w.cmdConnect.click();
    const std::size_t sent = socket.sent.size();
    run_meter(5000);
    EXPECT_FALSE(w.Timer5.enabled());
    EXPECT_EQ(socket.sent.size(), sent);
}

TEST_F(ConnectionBar, DisconnectStopsMonitoringAndSavesTheLogWhateverThePortBoxHolds) {
    for (const char* port : {"", "0", "65536"}) {
        connect_on(tab_read_only_3x);
        run_meter(500);
        const std::string log = w.excel_address.text();
        w.txtPort.set_text(port);
        w.cmdConnect.click();
        EXPECT_EQ(w.cmdConnect.caption(), "CONNECT") << port;
        EXPECT_FALSE(w.Timer1.enabled()) << port;
        wait_for_saves();
        EXPECT_TRUE(std::filesystem::exists(log)) << port;
        w.txtPort.set_text("502");
    }
}

TEST_F(ConnectionBar, DisconnectDropsThePollOnItsWayAndItsWatchdog) {
    connect_on(tab_read_only_3x);
    send_block_unanswered(3);
    const int closes = socket.closes;
    w.cmdConnect.click();
    EXPECT_FALSE(w.Timer4.enabled());

    run_silent_meter(20000);
    EXPECT_NE(w.ipaddress_check_for_3x.text(), device_disconnected_status);
    EXPECT_EQ(socket.closes, closes) << "nothing is reconnected after the user disconnected";
}

TEST_F(ConnectionBar, AnAddressEditDuringMonitoringStopsItAndDropsTheSocketButNotTheLog) {
    connect_on(tab_read_only_3x);
    send_block_unanswered(4);
    const int closes = socket.closes;

    w.txtHost.set_text("192.168.1.11");

    EXPECT_EQ(w.cmdConnect.caption(), "CONNECT");
    EXPECT_FALSE(w.polling.connection_status);
    EXPECT_FALSE(w.Timer1.enabled());
    EXPECT_FALSE(w.polling.polling_3x);
    EXPECT_FALSE(w.transport.data_recieve);
    EXPECT_TRUE(w.polling.host_changed);
    EXPECT_EQ(w.log.query_number, 1);
    EXPECT_GT(socket.closes, closes);
    EXPECT_FALSE(w.transport.connection_established);
    EXPECT_FALSE(w.log.log_closed) << "the log stays open until the next CONNECT";

    const std::string old_log = w.excel_address.text();
    loop.advance(1000);
    w.cmdConnect.click();
    wait_for_saves();
    EXPECT_TRUE(std::filesystem::exists(old_log));
    EXPECT_NE(w.excel_address.text(), old_log);
    EXPECT_EQ(socket.remote_host, "192.168.1.11");
    run_meter(500);
    EXPECT_FALSE(poll_requests().empty());
}

TEST_F(ConnectionBar, APortEditDropsTheSocketAndTheNextTickConnectsToTheNewPort) {
    connect_on(tab_read_only_3x);
    send_block_unanswered(2);
    w.txtPort.set_text("5020");
    EXPECT_FALSE(w.transport.connection_established);
    EXPECT_EQ(w.cmdConnect.caption(), "DISCONNECT");
    run_meter(160);
    EXPECT_EQ(socket.remote_port, 5020);
    EXPECT_TRUE(w.transport.connection_established);
    EXPECT_EQ(last_sent(), testing::numbered(testing::read_request(4, 40, 40), 1))
        << "the dropped block is asked again, first on the new connection";
}

TEST_F(ConnectionBar, EmptyingThePortClosesNothing) {
    connect_on(tab_read_only_3x);
    const int closes = socket.closes;
    w.txtPort.set_text("");
    EXPECT_EQ(socket.closes, closes);
}

// Whether a poll is on its way when DISCONNECT is pressed with the activity lamp lit.
class LampAtDisconnect : public testing::PollingFixture,
                         public ::testing::WithParamInterface<bool> {};

TEST_P(LampAtDisconnect, DisconnectLeavesTheLampOff) {
    connect_on(tab_read_only_3x);
    int block = 1;
    testing::Frame request = send_block_unanswered(block);
    while (!w.polling.activity_lamp_on && block < 19) {
        socket.deliver(testing::meter_reply(request));
        request = send_block_unanswered(++block);
    }
    ASSERT_TRUE(w.polling.activity_lamp_on);
    if (!GetParam()) socket.deliver(testing::meter_reply(request));

    w.cmdConnect.click();

    EXPECT_FALSE(w.polling.activity_lamp_on);
    EXPECT_EQ(*w.Label3.back_color(), (Rgb{255, 255, 255}));
}

INSTANTIATE_TEST_SUITE_P(Polls, LampAtDisconnect, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "OnItsWay" : "Answered"; });

struct KeyCase {
    int key;
    bool host_accepts;
    bool port_accepts;
};

void PrintTo(const KeyCase& key, std::ostream* out) {
    *out << "key " << key.key;
}

class KeyFilters : public testing::PollingFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyFilters, OnlyDigitsBackspaceAndInTheAddressTheDotGetThrough) {
    const KeyCase key = GetParam();
    EXPECT_EQ(w.txtHost.key_press(key.key), key.host_accepts ? key.key : 0);
    EXPECT_EQ(w.txtPort.key_press(key.key), key.port_accepts ? key.key : 0);
    const bool refused = !key.host_accepts || !key.port_accepts;
    EXPECT_EQ(w.transaction.text() == "enter value in numeric only (0 to 9)", refused);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyFilters,
                         ::testing::Values(KeyCase{'0', true, true}, KeyCase{'9', true, true},
                                           KeyCase{8, true, true}, KeyCase{'.', true, false},
                                           KeyCase{'a', false, false}, KeyCase{' ', false, false},
                                           KeyCase{'-', false, false}, KeyCase{13, false, false},
                                           KeyCase{'/', false, false}, KeyCase{':', false, false}));

}  // namespace
}  // namespace tarvik
