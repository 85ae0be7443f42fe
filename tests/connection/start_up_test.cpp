#include <gtest/gtest.h>

#include "support/window_fixture.h"

namespace tarvik {
namespace {

using StartUp = testing::WindowFixture;

TEST_F(StartUp, FlagsCountersAndCursorsHaveTheirStartUpValues) {
    EXPECT_TRUE(w.polling.normal_data_mode);
    EXPECT_TRUE(w.transport.holding_register_request);
    EXPECT_TRUE(w.setup.read_4x_data);
    EXPECT_TRUE(w.log.log_workbook_needed);
    for (bool flag : {w.polling.connection_status,
                      w.setup.write_4x_data,
                      w.transport.connection_established,
                      w.setup.password_check_network,
                      w.transport.data_recieve,
                      w.polling.monitoring_active,
                      w.polling.mapped_data_mode,
                      w.mapping.uar_read_pending,
                      w.log.log_closed,
                      w.polling.polling_3x,
                      w.polling.polling_sag,
                      w.polling.polling_tod_summary,
                      w.polling.polling_tod_zonewise,
                      w.polling.polling_uar,
                      w.setup.device_search_mode,
                      w.setup.network_update_pending,
                      w.log.log_connection_active,
                      w.log.log_name_edited,
                      w.polling.log_started,
                      w.transport.send_failed,
                      w.log.rotation_requested,
                      w.polling.host_changed,
                      w.polling.activity_lamp_on}) {
        EXPECT_FALSE(flag);
    }
    EXPECT_EQ(w.polling.poll_block_index, 1);
    EXPECT_EQ(w.log.log_sheet_index, 1);
    EXPECT_EQ(w.log.query_number, 1);
    EXPECT_EQ(w.log.log_row, 1.0);
    EXPECT_EQ(w.transport.length, 0);
    EXPECT_EQ(w.polling.list_row, 0);
    EXPECT_EQ(w.polling.ipaddress_check, 0);
    EXPECT_EQ(w.polling.mapped_values.size(), 21U);
}

TEST_F(StartUp, OpensOnTab7WithConnectDisabledAndTab0AskingForAnAddress) {
    EXPECT_EQ(w.SSTab1.tab(), tab_user_assigned_register);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(w.cmdConnect.enabled());
    EXPECT_EQ(w.cmdConnect.caption(), "&CONNECT");
    EXPECT_EQ(w.transaction.text(), "Enter IpAddress Before Connect");
    EXPECT_FALSE(w.SEND.enabled());
    EXPECT_FALSE(w.Combo1.enabled());
    EXPECT_TRUE(w.read_select.value());
    EXPECT_TRUE(w.enter_4x_value.locked());
    EXPECT_TRUE(w.excel_address.visible());
    EXPECT_TRUE(w.excel_label.visible());
    EXPECT_FALSE(w.ipaddress_check_for_3x.visible());
    EXPECT_FALSE(w.normal_data.visible());
    EXPECT_FALSE(w.mapped_data.visible());
    EXPECT_EQ(w.txtPort.text(), "502");
}

TEST_F(StartUp, WindowAndListsAreSizedToTheScreen) {
    EXPECT_EQ(w.window_rect.width, screen.width_twips);
    EXPECT_EQ(w.window_rect.height, screen.height_twips);
    EXPECT_FLOAT_EQ(static_cast<float>(w.SSTab1.rect().width), 19200 / 1.01f);
    EXPECT_FLOAT_EQ(static_cast<float>(w.SSTab1.rect().height), 16200 / 1.16f);
    for (ReportList* list :
         {&w.ListView1, &w.ListView3, &w.ListView4, &w.ListView5, &w.ListView6}) {
        EXPECT_FLOAT_EQ(static_cast<float>(list->rect().width), 19200 / 1.025f);
        EXPECT_FLOAT_EQ(static_cast<float>(list->rect().height), 16200 / 1.29f);
    }
    EXPECT_EQ(w.ListView2.rect().width, 6615);
    EXPECT_EQ(w.ListView2.rect().height, 2775);
}

TEST_F(StartUp, OnlyThePollTickAndTheClockRun) {
    EXPECT_TRUE(w.Timer1.enabled());
    EXPECT_TRUE(w.Timer7.enabled());
    for (Timer* timer : {&w.Timer2, &w.Timer3, &w.Timer4, &w.Timer5, &w.Timer6}) {
        EXPECT_FALSE(timer->enabled());
    }
}

TEST_F(StartUp, ClockShowsDateAndTimeFromTheFirstSecondOn) {
    EXPECT_EQ(w.lbldate.caption(), "");
    loop.advance(1000);
    EXPECT_EQ(w.lbldate.caption(), "14/12/2026");
    EXPECT_EQ(w.lbltime.caption(), "10:00:01");
    loop.advance(2000);
    EXPECT_EQ(w.lbltime.caption(), "10:00:03");
}

}  // namespace
}  // namespace tarvik
