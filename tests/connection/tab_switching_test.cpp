#include <gtest/gtest.h>

#include <algorithm>

#include "modbus/transaction_numbering.h"
#include "polling_fixture.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

class TabSwitching : public testing::PollingFixture {};

struct ReminderCase {
    int tab;
    const char* title;
    const char* first_line;
};

void PrintTo(const ReminderCase& reminder, std::ostream* out) {
    *out << "tab " << reminder.tab;
}

class Reminders : public testing::PollingFixture,
                  public ::testing::WithParamInterface<ReminderCase> {};

TEST_P(Reminders, EnteringAMeasurementTabShowsItsReminderOnce) {
    select_tab(tab_read_write_4x);
    dialogs.shown.clear();
    select_tab(GetParam().tab);
    ASSERT_EQ(dialogs.shown.size(), 1U);
    EXPECT_EQ(dialogs.shown[0].caption, GetParam().title);
    EXPECT_TRUE(dialogs.shown[0].text.starts_with(std::string(GetParam().first_line) + "\r\n"));
    EXPECT_NE(dialogs.shown[0].text.find("TOU Data & Energy Type"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Tabs, Reminders,
    ::testing::Values(
        ReminderCase{tab_read_only_3x, "Read Only (3X)", "You have selected Read Only (3X)"},
        ReminderCase{tab_sag_swell, "Sag/Swell/Overcurrent Data",
                     "You have selected Sag/Swell/Overcurrent Data"},
        ReminderCase{tab_tod_summary, "TOD Summary Data", "You have selected TOD Summary Data!"},
        ReminderCase{tab_tod_zonewise, "TOD Zonewise Data", "You have selected TOD Zonewise Data!"},
        ReminderCase{tab_user_assigned_register, "User Assigned Register",
                     "You have selected User Assigned Register,"}));

TEST_F(TabSwitching, MonitoringGoesOnOnTheNewTabFromItsFirstBlock) {
    connect_on(tab_read_only_3x);
    run_meter(1000);
    dialogs.shown.clear();

    select_tab(tab_sag_swell);

    EXPECT_EQ(dialogs.shown.size(), 1U);
    EXPECT_TRUE(w.polling.polling_sag);
    EXPECT_FALSE(w.polling.polling_3x);
    EXPECT_EQ(w.polling.poll_block_index, 1);
    EXPECT_TRUE(w.polling.normal_data_mode);
    EXPECT_EQ(w.cmdConnect.caption(), "DISCONNECT");
    EXPECT_FALSE(w.log.log_closed);
    run_meter(160);
    const auto number_before = modbus::transaction_id(socket.sent[socket.sent.size() - 2]);
    EXPECT_EQ(last_sent(), testing::numbered(testing::read_request(4, 580, 40), number_before + 1))
        << "numbered on, on the same connection";
    EXPECT_EQ(w.ListView3.cell(1, 2), "30581");
}

TEST_F(TabSwitching, TheRequestOfTheTabLeftBehindCannotAnswerTheNewTab) {
    connect_on(tab_read_only_3x);
    const testing::Frame request = send_block_unanswered(1);
    const int closes = socket.closes;

    select_tab(tab_user_assigned_register);
    socket.deliver(testing::meter_reply(request));

    EXPECT_GT(socket.closes, closes);
    EXPECT_EQ(w.ListView6.cell(1, 2), "");
    EXPECT_EQ(w.ListView1.cell(1, 2), "");
}

TEST_F(TabSwitching, EnteringTab7SelectsMappedModeWhateverTheAddressBoxHolds) {
    select_tab(tab_read_only_3x);
    select_tab(tab_user_assigned_register);
    EXPECT_TRUE(w.polling.mapped_data_mode);
    EXPECT_FALSE(w.polling.normal_data_mode);
    EXPECT_TRUE(w.cmdConnect.enabled());
    EXPECT_FALSE(w.ipaddress_check_for_3x.visible());

    select_tab(tab_read_only_3x);
    w.txtHost.set_text("10.0.0.300");
    dialogs.shown.clear();
    select_tab(tab_user_assigned_register);
    ASSERT_EQ(dialogs.shown.size(), 2U);
    EXPECT_EQ(dialogs.shown[1].caption, "Read Only (3x) Register");
    EXPECT_EQ(dialogs.shown[1].text, "INVALID IPADDRESS ");
    EXPECT_TRUE(w.polling.mapped_data_mode);
}

TEST_F(TabSwitching, OnTab7TheWordsAndThenTheMappedValuesAreRead) {
    select_tab(tab_read_only_3x);
    connect_on(tab_user_assigned_register);
    run_meter(1200);

    const auto& sent = socket.sent;
    const auto asking = [](const testing::Frame& request) {
        return [request](const testing::Frame& frame) {
            return testing::unnumbered(frame) == request;
        };
    };
    const auto words = std::ranges::find_if(sent, asking(testing::read_request(3, 0x2200, 20)));
    const auto values = std::ranges::find_if(sent, asking(testing::read_request(4, 0x2200, 40)));
    ASSERT_NE(words, sent.end());
    ASSERT_NE(values, sent.end());
    EXPECT_LT(words, values);
    EXPECT_TRUE(poll_requests().empty());
    EXPECT_EQ(w.mapping.uar_assignments[0], 0x2200);
    EXPECT_EQ(w.mapping.uar_assignments[19], 0x2200 + 19);
    // The meter's words name no parameter of the catalogue: every relayed cell reads "-".
    EXPECT_EQ(w.ListView6.cell(1, 2), "-");
    EXPECT_EQ(w.polling.mapped_values[0], 30001 + 0x2200);
    EXPECT_EQ(w.polling.mapped_values[19], 30001 + 0x2200 + 38);
}

TEST_F(TabSwitching, EnteringTab0EndsMonitoringAndItsLogButKeepsTheSocket) {
    connect_on(tab_read_only_3x);
    run_meter(1000);
    const int closes = socket.closes;

    select_tab(tab_read_write_4x);

    EXPECT_TRUE(w.log.log_closed);
    EXPECT_FALSE(w.log.log_connection_active);
    EXPECT_FALSE(w.excel_address.locked());
    EXPECT_EQ(w.cmdConnect.caption(), "CONNECT");
    EXPECT_FALSE(w.polling.connection_status);
    EXPECT_EQ(w.polling.poll_block_index, 0);
    EXPECT_FALSE(w.Timer1.enabled());
    EXPECT_FALSE(w.Timer2.enabled());
    EXPECT_EQ(socket.closes, closes);
    EXPECT_TRUE(w.SEND.enabled());
    EXPECT_EQ(w.transaction.text(), "");
    const std::size_t sent = socket.sent.size();
    run_meter(2000);
    EXPECT_EQ(socket.sent.size(), sent) << "nothing is polled on tab 0";

    const double log_row = w.log.log_row;
    select_tab(tab_user_assignable_mapping);
    EXPECT_EQ(w.log.log_row, log_row) << "no second close";
    EXPECT_EQ(w.polling.poll_block_index, 0);
}

TEST_F(TabSwitching, Tab0WithoutAnAddressAsksForOne) {
    select_tab(tab_read_write_4x);
    EXPECT_EQ(w.transaction.text(), "Enter IpAddress Before 'READ/WRITE' 4x Register");
    EXPECT_FALSE(w.SEND.enabled());
    EXPECT_FALSE(w.Combo1.enabled());
    EXPECT_FALSE(w.Frame1.enabled());
    EXPECT_FALSE(w.Frame2.enabled());
    EXPECT_EQ(socket.connects, 0);
}

TEST_F(TabSwitching, EnteringTab2EmptiesTheAddressAndDropsTheSocket) {
    connect_on(tab_read_only_3x);
    run_meter(500);
    select_tab(tab_search_devices);
    EXPECT_EQ(w.txtHost.text(), "");
    EXPECT_FALSE(socket.connected);
    EXPECT_EQ(socket.protocol(), SocketProtocol::udp) << "the device search's probe went out";
    EXPECT_EQ(last_sent(), testing::Frame{0x44});
    EXPECT_FALSE(w.transport.holding_register_request);
    EXPECT_TRUE(w.log.log_closed);
    EXPECT_EQ(w.cmdConnect.caption(), "CONNECT");
    EXPECT_EQ(w.polling.poll_block_index, 0);
}

}  // namespace
}  // namespace tarvik
