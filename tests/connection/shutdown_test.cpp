/*
 * Checks close_window's result, where 0 lets the window close and 1 refuses. Shutdown fakes a
 * running session with as_if_monitoring, and the tests cover a close before any connect, a refusal
 * that prompts for a log location, a silent refusal on tab 0, and location texts that are
 * accepted. RefusedClose and ClosingWindow run with a polling socket: a refused close must not
 * block the next CONNECT, and a write still awaited at close has its connection reset.
 * StopSignalEnd checks that end_on_stop_signal names every log saved on the way out and that each
 * file is complete.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "connection/start_up.h"
#include "log/log_location.h"
#include "polling_fixture.h"
#include "support/window_fixture.h"
#include "support/xls_read_back.h"

namespace tarvik {
namespace {

class Shutdown : public testing::WindowFixture {
  protected:
    // Sets the flags and caption of an active monitoring session directly, without a socket, and
    // empties the location box so that the close has to judge it.
    void as_if_monitoring(int tab) {
        w.SSTab1.set_tab(tab);
        w.polling.log_started = true;
        w.polling.connection_status = true;
        w.polling.poll_block_index = 3;
        w.polling.polling_3x = true;
        w.cmdConnect.set_caption("DISCONNECT");
        w.excel_address.set_text("");
    }
};

TEST_F(Shutdown, BeforeAnyConnectTheCloseGoesAheadAndStopsTheTimers) {
    EXPECT_EQ(close_window(), 0);
    for (Timer* timer : {&w.Timer1, &w.Timer2, &w.Timer3, &w.Timer4, &w.Timer5, &w.Timer7}) {
        EXPECT_FALSE(timer->enabled());
    }
}

TEST_F(Shutdown, OnAMeasurementTabWithoutALocationTheCloseIsRefusedWithAPrompt) {
    as_if_monitoring(tab_read_only_3x);
    loop.advance(1000);
    const std::string time_before = w.lbltime.caption();

    // The refusal also stops monitoring, so the fields below are back at their disconnected
    // values.
    EXPECT_EQ(close_window(), 1);

    EXPECT_EQ(w.excel_address.text(), log_folder_text(w));
    EXPECT_TRUE(w.ipaddress_check_for_3x.visible());
    EXPECT_EQ(w.ipaddress_check_for_3x.text(), "Before DISCONNECT Enter Location to store data");
    EXPECT_EQ(w.cmdConnect.caption(), "CONNECT");
    EXPECT_FALSE(w.polling.connection_status);
    EXPECT_FALSE(w.polling.polling_3x);
    EXPECT_EQ(w.polling.poll_block_index, 0);
    EXPECT_FALSE(w.Timer1.enabled());
    loop.advance(3000);
    // The clock label stays frozen after the refusal: 3000 ms pass and the time shown does not
    // change.
    EXPECT_EQ(w.lbltime.caption(), time_before);
}

TEST_F(Shutdown, OnTab0TheCloseIsRefusedSilentlyAndStaysRefused) {
    as_if_monitoring(tab_read_write_4x);
    EXPECT_EQ(close_window(), 1);
    EXPECT_FALSE(w.ipaddress_check_for_3x.visible());
    // A second attempt is refused just the same.
    EXPECT_EQ(close_window(), 1);
}

TEST_F(Shutdown, AFileNameInTheLocationBoxLetsTheCloseGoAhead) {
    as_if_monitoring(tab_read_only_3x);
    w.excel_address.set_text(log_folder_text(w) + "site.xls");
    EXPECT_EQ(close_window(), 0);
}

TEST_F(Shutdown, TheFolderWithoutItsSeparatorCountsAsAFileName) {
    as_if_monitoring(tab_read_only_3x);
    // log_folder_text evidently ends with a separator, so the bare folder path does not equal it
    // and is taken as a file name.
    w.excel_address.set_text(w.log_folder.string());
    EXPECT_EQ(close_window(), 0);
}

class RefusedClose : public testing::PollingFixture {};

TEST_F(RefusedClose, APollOnItsWayDoesNotHoldBackTheNextConnect) {
    connect_on(tab_read_only_3x);
    send_block_unanswered(2);
    w.excel_address.set_text("");
    // The close is refused while block 2 is still awaited.
    ASSERT_EQ(close_window(), 1);

    w.excel_address.set_text(log_folder_text(w) + "site.xls");
    w.cmdConnect.click();
    run_meter(5000);
    EXPECT_EQ(w.cmdConnect.caption(), "DISCONNECT");
    // More than three poll requests show that the awaited block did not stall the new session.
    EXPECT_GT(poll_requests().size(), 3U) << "polling goes on after the refused close";
}

class ClosingWindow : public testing::PollingFixture {};

// The program ends with the write still awaited: the kernel must not send it afterwards.
TEST_F(ClosingWindow, AWriteStillAwaitedGoesWithItsConnectionReset) {
    w.txtHost.set_text(meter_address);
    select_tab(tab_read_write_4x);
    w.write_select.set_value(true);
    w.Combo1.set_list_index(3);
    w.enter_4x_value.set_text("5");
    w.SEND.click();
    // Function code 0x10 is the Modbus write of multiple registers, which stays unanswered here.
    ASSERT_EQ(last_sent()[7], 0x10);

    EXPECT_EQ(close_window(), 0);
    EXPECT_EQ(socket.resets, 1);
}

class StopSignalEnd : public testing::PollingFixture {
  protected:
    // A complete log starts with the connection block at row 2 and ends with the termination title
    // two rows above the final Stop Time row.
    static void expect_whole(const std::filesystem::path& file) {
        const testing::XlsBook book = testing::read_xls(file);
        const int last = book.sheets.at(0).rows;
        EXPECT_EQ(book.row(0, 2)[0], "Connection Established Timing") << file;
        EXPECT_EQ(book.row(0, last - 2)[0], "Connection Termination Timing") << file;
        EXPECT_EQ(book.row(0, last)[0], "Stop Time:") << file;
    }
};

// Nobody may be looking at the window: each log saved on the way out is named, the one whose
// closing save DISCONNECT started and that has not finished as well as the one still open.
TEST_F(StopSignalEnd, NamesEveryLogSavedOnTheWayOut) {
    w.excel_address.set_text("first.xls");
    connect_on(tab_read_only_3x);
    run_meter(2000);
    // With no save running, DISCONNECT starts its log's closing save at once; the virtual clock
    // stands still from then on, so nothing takes that save in before the signal.
    wait_for_saves();
    // The first click ends the first log's session; the second opens second.xls, so both logs are
    // unsaved when the signal comes.
    w.cmdConnect.click();
    w.excel_address.set_text("second.xls");
    w.cmdConnect.click();
    dialogs.shown.clear();

    end_on_stop_signal(w);

    const std::filesystem::path first = w.log_folder / "first.xls";
    const std::filesystem::path second = w.log_folder / "second.xls";
    std::vector<std::string> told;
    for (const testing::ShownWarning& shown : dialogs.shown) {
        told.push_back(shown.caption + ": " + shown.text);
    }
    EXPECT_EQ(told, (std::vector<std::string>{
                        "Measurement log: The log was saved as " + first.string() + ".",
                        "Measurement log: The log was saved as " + second.string() + "."}));
    expect_whole(first);
    expect_whole(second);
}

}  // namespace
}  // namespace tarvik
