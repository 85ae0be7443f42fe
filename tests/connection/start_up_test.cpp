/*
 * Checks the window as built, with nothing clicked: which tab it opens on, which controls are
 * enabled, the sizes it takes from the screen, which timers run, and the clock labels. It also
 * checks that nothing is sent or logged before CONNECT, whatever the address box holds. The first
 * CONNECT on tab 7 must read the assignment words before block 1 of the input registers, and the
 * log must begin at its first row.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "polling_fixture.h"
#include "support/xls_read_back.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::numbered;
using testing::read_request;
using testing::XlsBook;
using testing::XlsRow;

using StartUp = testing::PollingFixture;

// The poll tick runs from start-up on, before and after an address is typed.
TEST_F(StartUp, NothingIsAskedOfTheMeterBeforeConnect) {
    for (const char* address : {"", meter_address}) {
        w.txtHost.set_text(address);
        // Ten seconds of poll ticks per address.
        loop.advance(10'000);
        EXPECT_FALSE(w.ipaddress_check_for_3x.visible()) << "no failure to report: " << address;
        // White means the activity lamp is off.
        EXPECT_EQ(*w.Label3.back_color(), (Rgb{255, 255, 255})) << "the lamp stays off";
    }
    EXPECT_TRUE(socket.sent.empty());
    EXPECT_EQ(socket.connects, 0);
    EXPECT_FALSE(std::filesystem::exists(log_folder / "TARVIK_LOG_FILES")) << "no log opened";
}

// The window opens on tab 7 in normal mode: its first CONNECT reads the assignment words, then
// polls tab 7 block by block, and the first log begins at its first row and query.
TEST_F(StartUp, TheFirstConnectPollsTheOpeningTabFromItsFirstBlockAndLogsFromTheTop) {
    connect_on(tab_user_assigned_register);
    const std::filesystem::path log = w.excel_address.text();
    EXPECT_EQ(log, log_folder / "TARVIK_LOG_FILES" / "12.14.2026_10.00.00.xls");
    run_meter(400);

    ASSERT_GE(socket.sent.size(), 2U);
    // Transaction numbering starts at 1: first the 20-word read at 0x2200 with function 3, then
    // block 1, which is 40 input registers from address 0.
    EXPECT_EQ(socket.sent[0], numbered(read_request(3, 0x2200, 20), 1));
    EXPECT_EQ(socket.sent[1], numbered(read_request(4, 0, 40), 2));
    EXPECT_EQ(w.ListView6.cell(1, 1), "Volts1");
    EXPECT_EQ(w.ListView6.cell(1, 2), "30001");

    w.cmdConnect.click();
    wait_for_saves();
    const XlsBook book = testing::read_xls(log);
    EXPECT_TRUE(book.warnings.empty());
    EXPECT_EQ(book.sheets.at(0).name, "Sheet1");
    // Row 1 is blank; the connection block starts at row 2 and the first value is at row 10.
    EXPECT_EQ(book.row(0, 1), XlsRow{});
    EXPECT_EQ(book.row(0, 2), (XlsRow{"Connection Established Timing"}));
    EXPECT_EQ(book.row(0, 6), (XlsRow{"Query", "1.0", "", "Port Number:", "502"}));
    EXPECT_EQ(book.row(0, 10), (XlsRow{"Volts1", "30001", "2026-12-14", "10:00:00"}));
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
    // The tab control and the lists take the screen size divided by fixed factors, while ListView2
    // keeps a fixed size.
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
    // The date label stays empty until the one-second clock first fires, and the time then follows
    // the virtual loop, two seconds later reading two seconds on.
    EXPECT_EQ(w.lbldate.caption(), "");
    loop.advance(1000);
    EXPECT_EQ(w.lbldate.caption(), "14/12/2026");
    EXPECT_EQ(w.lbltime.caption(), "10:00:01");
    loop.advance(2000);
    EXPECT_EQ(w.lbltime.caption(), "10:00:03");
}

}  // namespace
}  // namespace tarvik
