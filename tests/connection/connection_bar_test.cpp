/*
 * Exercises the main window's connection bar. It covers the address and port checks CONNECT makes
 * and what CONNECT and DISCONNECT do to the socket, the polling and the log workbook. It also
 * covers edits to the address and port during monitoring, the activity lamp Label3, and the key
 * filters of the two text boxes. Tests run on PollingFixture's fake socket and loop, and
 * any_log_file and read_log first call finish_running_saves, so any log being written is complete
 * before it is looked at.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "polling_fixture.h"
#include "support/logged_scans.h"
#include "support/logged_values.h"
#include "support/running_saves.h"
#include "support/xls_read_back.h"
#include "window/main_window.h"
#include "window/status_texts.h"

namespace tarvik {
namespace {

// Counting rows with this title shows whether a log has been closed: 0 while it is open, 1 once
// monitoring has ended.
constexpr const char* end_block_title = "Connection Termination Timing";
// Label3's background is white while the lamp is off.
constexpr Rgb lamp_off{255, 255, 255};

class ConnectionBar : public testing::PollingFixture {
  protected:
    // True when the log folder under log_folder exists and is not empty; running saves finish
    // first so a save in progress is counted.
    bool any_log_file() {
        testing::finish_running_saves(w);
        const auto folder = log_folder / "TARVIK_LOG_FILES";
        return std::filesystem::exists(folder) && !std::filesystem::is_empty(folder);
    }

    testing::XlsBook read_log(const std::filesystem::path& file) {
        testing::finish_running_saves(w);
        return testing::read_xls(file);
    }
};

struct AddressCase {
    const char* text;
    bool valid;
};

void PrintTo(const AddressCase& address, std::ostream* out) {
    *out << '"' << address.text << '"';
}

class AddressCheck : public ConnectionBar, public ::testing::WithParamInterface<AddressCase> {};

// The cases accept leading zeros and both bounds, 0 and 255. They reject a fifth part, a missing
// or empty part, signs, letters, a leading blank and a part longer than a 32-bit int holds.
TEST_P(AddressCheck, ConnectTakesFourDecimalNumbersFrom0To255) {
    select_tab(tab_read_only_3x);
    w.txtHost.set_text(GetParam().text);
    w.cmdConnect.click();
    // A refused address never reaches the socket, and its status shows in ipaddress_check_for_3x.
    if (GetParam().valid) {
        EXPECT_EQ(w.cmdConnect.caption(), "DISCONNECT");
        EXPECT_EQ(socket.connects, 1);
        EXPECT_FALSE(w.ipaddress_check_for_3x.visible());
    } else {
        EXPECT_NE(w.cmdConnect.caption(), "DISCONNECT");
        EXPECT_EQ(socket.connects, 0);
        EXPECT_TRUE(w.ipaddress_check_for_3x.visible());
        EXPECT_EQ(w.ipaddress_check_for_3x.text(), "INVALID IPADDRESS");
    }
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

// An empty address is refused like a malformed one, and the press also disables the button.
TEST_F(ConnectionBar, ConnectWithAnEmptyAddressIsRefusedAndDisablesTheButton) {
    select_tab(tab_read_only_3x);
    w.cmdConnect.click();
    EXPECT_TRUE(w.ipaddress_check_for_3x.visible());
    EXPECT_EQ(w.ipaddress_check_for_3x.text(), "INVALID IPADDRESS");
    EXPECT_FALSE(w.cmdConnect.enabled());
    EXPECT_EQ(socket.connects, 0);
    loop.advance(2000);
    EXPECT_FALSE(any_log_file());
    EXPECT_EQ(close_window(), 0) << "the window closes without asking where to store data";
}

TEST_F(ConnectionBar, ConnectWithAPortOutside1To65535IsRefusedWithAClearMessage) {
    // The empty text, both sides of the range bounds and a number past a 32-bit int; no press may
    // reach the socket.
    for (const char* port : {"", "0", "65536", "99999999999"}) {
        select_tab(tab_read_only_3x);
        w.txtHost.set_text(meter_address);
        w.txtPort.set_text(port);
        const int connects = socket.connects;
        w.cmdConnect.click();
        EXPECT_EQ(w.ipaddress_check_for_3x.text(), "INVALID PORT NUMBER (1 to 65535)") << port;
        EXPECT_EQ(socket.connects, connects) << port;
        EXPECT_NE(w.cmdConnect.caption(), "DISCONNECT") << port;
    }
    loop.advance(2000);
    EXPECT_FALSE(any_log_file());
    EXPECT_EQ(w.excel_address.text(), "") << "no log was named";
    EXPECT_EQ(close_window(), 0) << "the window closes without asking where to store data";
}

TEST_F(ConnectionBar, AnAddressWithLeadingZerosReachesTheSocketAsDecimals) {
    select_tab(tab_read_only_3x);
    // Leading zeros are read as decimal, not octal: "010" reaches the socket as 10 and port "0502"
    // as 502.
    w.txtHost.set_text("010.001.000.009");
    w.txtPort.set_text("0502");
    w.cmdConnect.click();
    EXPECT_EQ(socket.remote_host, "10.1.0.9");
    EXPECT_EQ(socket.remote_port, 502);
    EXPECT_EQ(w.cmdConnect.caption(), "DISCONNECT");
}

// tab_read_write_4x is not a measurement tab, so the enabled button starts no connection, no word
// read and no log.
TEST_F(ConnectionBar, ThePressDoesNothingOffTheMeasurementTabs) {
    select_tab(tab_read_write_4x);
    w.txtHost.set_text(meter_address);
    ASSERT_TRUE(w.cmdConnect.enabled());
    w.cmdConnect.click();
    run_meter(2000);
    EXPECT_NE(w.cmdConnect.caption(), "DISCONNECT");
    EXPECT_TRUE(socket.sent.empty()) << "not even the assignment words are asked for";
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(any_log_file());
    EXPECT_EQ(close_window(), 0) << "the window closes without asking where to store data";
}

// One CONNECT, DISCONNECT, CONNECT cycle. The second CONNECT must reuse the socket without new
// connects or closes but name a new log. The first log must hold one termination block and tab 1
// values.
TEST_F(ConnectionBar, ConnectDisconnectConnectKeepsTheSocketAndOpensANewLog) {
    connect_on(tab_read_only_3x);
    EXPECT_EQ(w.cmdConnect.caption(), "DISCONNECT");
    EXPECT_TRUE(w.excel_address.locked());
    const std::string first_log = w.excel_address.text();
    run_meter(1000);
    EXPECT_EQ(w.ListView1.cell(1, 2), "30001") << "monitoring runs";
    const int connects = socket.connects;
    const int closes = socket.closes;

    loop.advance(1000);
    w.cmdConnect.click();
    EXPECT_EQ(w.cmdConnect.caption(), "CONNECT");
    wait_for_saves();
    EXPECT_TRUE(std::filesystem::exists(first_log)) << "saved at DISCONNECT";
    EXPECT_TRUE(w.excel_address.locked());
    const std::size_t sent = socket.sent.size();
    run_meter(1000);
    EXPECT_EQ(socket.sent.size(), sent) << "nothing is polled";
    const testing::XlsBook first = read_log(first_log);
    EXPECT_EQ(testing::rows_titled(first, end_block_title), 1);
    EXPECT_GT(testing::tab1_logged_values(first).values, 0);

    loop.advance(1000);
    w.cmdConnect.click();
    EXPECT_EQ(w.cmdConnect.caption(), "DISCONNECT");
    EXPECT_NE(w.excel_address.text(), first_log);
    EXPECT_EQ(socket.connects, connects);
    EXPECT_EQ(socket.closes, closes);
    run_meter(1000);
    const testing::LoggedValues second =
        testing::tab1_logged_values(testing::disconnect_and_read_log(w));
    EXPECT_GT(second.values, 0) << "the new log takes the values";
    EXPECT_EQ(second.wrong, 0);
}

TEST_F(ConnectionBar, AfterDisconnectNothingMoreIsAskedOfTheMeter) {
    connect_on(tab_read_only_3x);
    run_meter(1000);
    w.cmdConnect.click();
    const std::size_t sent = socket.sent.size();
    run_meter(5000);
    EXPECT_EQ(socket.sent.size(), sent);
}

TEST_F(ConnectionBar, DisconnectStopsMonitoringAndSavesTheLogWhateverThePortBoxHolds) {
    // DISCONNECT must not depend on a valid port, so each invalid text is typed in while
    // connected. The box is set back to 502 before the next round.
    for (const char* port : {"", "0", "65536"}) {
        connect_on(tab_read_only_3x);
        run_meter(500);
        const std::string log = w.excel_address.text();
        w.txtPort.set_text(port);
        w.cmdConnect.click();
        EXPECT_EQ(w.cmdConnect.caption(), "CONNECT") << port;
        wait_for_saves();
        EXPECT_TRUE(std::filesystem::exists(log)) << port;
        const std::size_t sent = socket.sent.size();
        run_meter(1000);
        EXPECT_EQ(socket.sent.size(), sent) << port << ": nothing is polled";
        EXPECT_FALSE(w.ipaddress_check_for_3x.visible()) << port << ": no failed poll either";
        w.txtPort.set_text("502");
    }
}

TEST_F(ConnectionBar, DisconnectDropsThePollOnItsWayAndItsWatchdog) {
    connect_on(tab_read_only_3x);
    // Block 3 is asked for and left unanswered, so a poll is pending at DISCONNECT. The 20 s of
    // silence afterwards must neither show device_disconnected_status nor close the socket again.
    send_block_unanswered(3);
    const int closes = socket.closes;
    w.cmdConnect.click();

    run_silent_meter(20000);
    EXPECT_NE(w.ipaddress_check_for_3x.text(), device_disconnected_status);
    EXPECT_EQ(socket.closes, closes) << "nothing is reconnected after the user disconnected";
}

TEST_F(ConnectionBar, AnAddressEditDuringMonitoringStopsItAndDropsTheSocketButNotTheLog) {
    connect_on(tab_read_only_3x);
    send_block_unanswered(4);
    const int closes = socket.closes;
    const std::string old_log = w.excel_address.text();

    // A host edit while monitoring stops it and drops the socket at once, but leaves the old log
    // open. That log only gets its termination block at the next CONNECT, which also names a new
    // log and connects to the new host.
    w.txtHost.set_text("192.168.1.11");

    EXPECT_EQ(w.cmdConnect.caption(), "CONNECT");
    EXPECT_GT(socket.closes, closes);
    EXPECT_FALSE(socket.connected);
    const std::size_t sent = socket.sent.size();
    run_meter(1500);
    EXPECT_EQ(socket.sent.size(), sent) << "monitoring has stopped";
    EXPECT_FALSE(socket.connected);
    EXPECT_EQ(testing::rows_titled(read_log(old_log), end_block_title), 0)
        << "the log stays open until the next CONNECT";

    w.cmdConnect.click();
    EXPECT_EQ(testing::rows_titled(read_log(old_log), end_block_title), 1);
    EXPECT_NE(w.excel_address.text(), old_log);
    EXPECT_EQ(socket.remote_host, "192.168.1.11");
    EXPECT_TRUE(socket.connected);
    const std::size_t polls = poll_requests().size();
    run_meter(500);
    EXPECT_GT(poll_requests().size(), polls) << "the block left unanswered is not awaited";
}

TEST_F(ConnectionBar, APortEditDropsTheSocketAndTheNextTickConnectsToTheNewPort) {
    connect_on(tab_read_only_3x);
    send_block_unanswered(2);
    // Unlike a host edit, a port edit keeps monitoring on: the caption stays DISCONNECT. Within
    // 160 ms the loop reconnects on port 5020 and sends the dropped block again as request 1.
    w.txtPort.set_text("5020");
    EXPECT_FALSE(socket.connected);
    EXPECT_EQ(w.cmdConnect.caption(), "DISCONNECT");
    run_meter(160);
    EXPECT_EQ(socket.remote_port, 5020);
    EXPECT_TRUE(socket.connected);
    EXPECT_EQ(last_sent(), testing::numbered(testing::read_request(4, 40, 40), 1))
        << "the dropped block is asked again, first on the new connection";
}

TEST_F(ConnectionBar, EmptyingThePortClosesNothing) {
    connect_on(tab_read_only_3x);
    const int closes = socket.closes;
    // An empty port text is not acted on, so the socket stays as it was.
    w.txtPort.set_text("");
    EXPECT_EQ(socket.closes, closes);
}

// Whether a poll is on its way when DISCONNECT is pressed with the activity lamp lit.
class LampAtDisconnect : public testing::PollingFixture,
                         public ::testing::WithParamInterface<bool> {
  protected:
    // Plays the meter block by block until the lamp lights; returns how many blocks were asked
    // for, the last of them still unanswered.
    int blocks_until_the_lamp_lights(testing::Frame& unanswered) {
        // Each block is answered before the next one is asked for. This stops once Label3 is no
        // longer white or 19 blocks have gone out, and the last request is handed back unanswered.
        int blocks = 1;
        unanswered = send_block_unanswered(blocks);
        while (*w.Label3.back_color() == lamp_off && blocks < 19) {
            socket.deliver(testing::meter_reply(unanswered));
            unanswered = send_block_unanswered(++blocks);
        }
        return blocks;
    }
};

TEST_P(LampAtDisconnect, DisconnectLeavesTheLampOff) {
    connect_on(tab_read_only_3x);
    testing::Frame request;
    const int blocks = blocks_until_the_lamp_lights(request);
    ASSERT_NE(*w.Label3.back_color(), lamp_off);
    // With the parameter false the last poll is answered before the press, so DISCONNECT is tested
    // both with and without a poll on its way.
    if (!GetParam()) socket.deliver(testing::meter_reply(request));

    w.cmdConnect.click();
    EXPECT_EQ(*w.Label3.back_color(), lamp_off);

    // After a second CONNECT the lamp must take the same number of blocks to light, so DISCONNECT
    // left nothing behind that changes when it lights.
    w.cmdConnect.click();
    EXPECT_EQ(blocks_until_the_lamp_lights(request), blocks)
        << "the lamp lights again as it did after the first CONNECT";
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
    // key_press returns the key when it is let through and 0 when it is swallowed.
    EXPECT_EQ(w.txtHost.key_press(key.key), key.host_accepts ? key.key : 0);
    EXPECT_EQ(w.txtPort.key_press(key.key), key.port_accepts ? key.key : 0);
    const bool refused = !key.host_accepts || !key.port_accepts;
    // The warning text shows in `transaction` exactly when either box refused the key.
    EXPECT_EQ(w.transaction.text() == "enter value in numeric only (0 to 9)", refused);
}

// Digits and backspace (8) pass both boxes, and the dot passes the address only. Letters, the
// blank, the minus sign, Enter (13), and '/' and ':' on either side of the digits pass neither.
INSTANTIATE_TEST_SUITE_P(Keys, KeyFilters,
                         ::testing::Values(KeyCase{'0', true, true}, KeyCase{'9', true, true},
                                           KeyCase{8, true, true}, KeyCase{'.', true, false},
                                           KeyCase{'a', false, false}, KeyCase{' ', false, false},
                                           KeyCase{'-', false, false}, KeyCase{13, false, false},
                                           KeyCase{'/', false, false}, KeyCase{':', false, false}));

}  // namespace
}  // namespace tarvik
