/*
 * Checks what changing tabs does to a session. Entering a measurement tab shows one reminder.
 * While monitoring, the new tab is polled from its first block on the same connection and into the
 * same log. A request left from the old tab has its connection dropped. Tab 7 uses mapped reads at
 * 0x2200, with the assignment words read before the values. Tab 0 ends monitoring and its log but
 * keeps the socket, and tab 2 empties the address and turns the socket into a UDP device search.
 * read_log and mapped_read_sent_after are shared helpers: the first finishes pending saves before
 * reading a log file, the second looks for a mapped read among the frames sent after a given
 * count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "modbus/transaction_numbering.h"
#include "polling_fixture.h"
#include "support/logged_scans.h"
#include "support/running_saves.h"
#include "support/xls_read_back.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

constexpr const char* end_block_title = "Connection Termination Timing";

class TabSwitching : public testing::PollingFixture {
  protected:
    testing::XlsBook read_log(const std::filesystem::path& file) {
        // A log saved in the background may not be fully written yet, and reading it first would
        // see a partial file.
        testing::finish_running_saves(w);
        return testing::read_xls(file);
    }

    // Whether a mapped read (the 40 value registers at 0x2200) went out after the first `sent`
    // frames.
    bool mapped_read_sent_after(std::size_t sent) const {
        return std::any_of(socket.sent.begin() + static_cast<std::ptrdiff_t>(sent),
                           socket.sent.end(), [](const testing::Frame& frame) {
                               // Comparing unnumbered frames ignores the transaction identifier,
                               // so any mapped read matches whatever its number.
                               return testing::unnumbered(frame) ==
                                      testing::read_request(4, 0x2200, 40);
                           });
    }
};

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
    // Starting from tab 0 makes the chosen tab a real change of tab, which is what shows the
    // reminder.
    select_tab(tab_read_write_4x);
    dialogs.shown.clear();
    select_tab(GetParam().tab);
    ASSERT_EQ(dialogs.shown.size(), 1U);
    EXPECT_EQ(dialogs.shown[0].caption, GetParam().title);
    // The first line must be followed by CRLF, so a prefix of a longer first line does not pass.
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
    const std::size_t tab1_polls = poll_requests().size();

    select_tab(tab_sag_swell);

    EXPECT_EQ(dialogs.shown.size(), 1U);
    EXPECT_EQ(w.cmdConnect.caption(), "DISCONNECT");
    run_meter(160);
    // The second to last frame is the one sent just before the switch, so its identifier plus 1
    // must be the new tab's first request.
    const auto number_before = modbus::transaction_id(socket.sent[socket.sent.size() - 2]);
    EXPECT_EQ(last_sent(), testing::numbered(testing::read_request(4, 580, 40), number_before + 1))
        << "numbered on, on the same connection";
    // The new tab's block 1 starts at 580: 30001 + 580 = 30581.
    EXPECT_EQ(w.ListView3.cell(1, 2), "30581");
    run_meter(2000);
    const auto polls = poll_requests();
    for (std::size_t k = tab1_polls; k < polls.size(); ++k) {
        const testing::Frame& poll = polls[k].frame;
        // Bytes 8-9 hold the start address, and every poll since the switch must start at 580 or
        // above.
        EXPECT_GE(poll[8] << 8 | poll[9], 580) << "only tab 4's blocks are polled";
    }

    const std::string first_label = w.ListView3.cell(1, 1);
    const testing::XlsBook book = testing::disconnect_and_read_log(w);
    bool logged = false;
    // Scans every log row for the new tab's first label with its value.
    for (int row = 1; row <= book.sheets.at(0).rows; ++row) {
        const testing::XlsRow cells = book.row(0, row);
        logged = logged || (cells[0] == first_label && cells[1] == "30581");
    }
    EXPECT_TRUE(logged) << "tab 4's values go into the log CONNECT opened";
    // Exactly one termination block: the tab switch did not close the log, only the DISCONNECT
    // did.
    EXPECT_EQ(testing::rows_titled(book, end_block_title), 1);
}

TEST_F(TabSwitching, TheRequestOfTheTabLeftBehindCannotAnswerTheNewTab) {
    connect_on(tab_read_only_3x);
    const testing::Frame request = send_block_unanswered(1);

    select_tab(tab_user_assigned_register);
    // The request left from tab 1 is answered after the switch, when tab 7 is showing.
    socket.deliver(testing::meter_reply(request));

    EXPECT_EQ(socket.resets, 1) << "the request's connection is dropped, nothing of it sent";
    EXPECT_EQ(w.ListView6.cell(1, 2), "");
    EXPECT_EQ(w.ListView1.cell(1, 2), "");
}

// Mapped mode shows at CONNECT: tab 7's values are read at 0x2200, not block by block.
TEST_F(TabSwitching, EnteringTab7SelectsMappedModeWhateverTheAddressBoxHolds) {
    select_tab(tab_read_only_3x);
    select_tab(tab_user_assigned_register);
    EXPECT_TRUE(w.cmdConnect.enabled());
    EXPECT_FALSE(w.ipaddress_check_for_3x.visible());
    w.txtHost.set_text(meter_address);
    w.cmdConnect.click();
    run_meter(1500);
    EXPECT_TRUE(mapped_read_sent_after(0));
    EXPECT_TRUE(poll_requests().empty());

    select_tab(tab_read_only_3x);
    w.txtHost.set_text("10.0.0.300");
    dialogs.shown.clear();
    // Entering tab 7 with an invalid address shows two dialogs, the second of which rejects the
    // address.
    select_tab(tab_user_assigned_register);
    ASSERT_EQ(dialogs.shown.size(), 2U);
    EXPECT_EQ(dialogs.shown[1].caption, "Read Only (3x) Register");
    EXPECT_EQ(dialogs.shown[1].text, "INVALID IPADDRESS ");
    w.txtHost.set_text(meter_address);
    const std::size_t sent = socket.sent.size();
    const std::size_t polls = poll_requests().size();
    w.cmdConnect.click();
    run_meter(1500);
    EXPECT_TRUE(mapped_read_sent_after(sent));
    // No poll requests were added, so the second CONNECT used mapped mode too.
    EXPECT_EQ(poll_requests().size(), polls);
}

TEST_F(TabSwitching, OnTab7TheWordsAndThenTheMappedValuesAreRead) {
    select_tab(tab_read_only_3x);
    connect_on(tab_user_assigned_register);
    // Register 1 carries Volts1 and register 20 Current1; the other words name no parameter.
    std::vector<std::uint8_t> words;
    for (int p = 0; p < 20; ++p) words.insert(words.end(), {0x00, 0x01});
    // words[1] is the low byte of register 1 and words[39] the low byte of register 20; every
    // other register holds 0x0001.
    words[1] = 0x00;
    words[39] = 0x06;
    const testing::Frame word_read = testing::read_request(3, 0x2200, 20);
    // 120 steps of 10 ms answer every request at once, giving the word read the words above and
    // every other request meter_reply.
    for (int step = 0; step < 120; ++step) {
        while (answered < socket.sent.size()) {
            const testing::Frame& request = socket.sent[answered++];
            socket.deliver(testing::unnumbered(request) == word_read
                               ? testing::answering(request, testing::read_reply(3, words))
                               : testing::meter_reply(request));
        }
        loop.advance(10);
    }

    const auto& sent = socket.sent;
    const auto asking = [](const testing::Frame& request) {
        return [request](const testing::Frame& frame) {
            return testing::unnumbered(frame) == request;
        };
    };
    const auto words_asked = std::ranges::find_if(sent, asking(word_read));
    const auto values_asked =
        std::ranges::find_if(sent, asking(testing::read_request(4, 0x2200, 40)));
    ASSERT_NE(words_asked, sent.end());
    ASSERT_NE(values_asked, sent.end());
    EXPECT_LT(words_asked, values_asked);
    EXPECT_TRUE(poll_requests().empty());
    // The meter's value registers hold their own register numbers: 30001 + 0x2200 + 2p.
    EXPECT_EQ(w.ListView6.cell(1, 1), "Volts1");
    // 0x2200 is 8704, so register pair offset 0 reads 30001 + 8704 = 38705.
    EXPECT_EQ(w.ListView6.cell(1, 2), "38705");
    EXPECT_EQ(w.ListView6.cell(4, 1), "Current1");
    // Register 20 is pair offset 2 × 19 = 38: 38705 + 38 = 38743.
    EXPECT_EQ(w.ListView6.cell(4, 2), "38743");
    EXPECT_EQ(w.ListView6.cell(2, 2), "-");
}

TEST_F(TabSwitching, EnteringTab0EndsMonitoringAndItsLogButKeepsTheSocket) {
    connect_on(tab_read_only_3x);
    run_meter(1000);
    const int closes = socket.closes;
    const std::filesystem::path log = w.excel_address.text();

    select_tab(tab_read_write_4x);

    // The log gets exactly one termination block when tab 0 is entered.
    EXPECT_EQ(testing::rows_titled(read_log(log), end_block_title), 1)
        << "the log is ended and saved";
    EXPECT_FALSE(w.excel_address.locked());
    EXPECT_EQ(w.cmdConnect.caption(), "CONNECT");
    // The close count is unchanged, so the socket stays open for SEND on tab 0.
    EXPECT_EQ(socket.closes, closes);
    EXPECT_TRUE(w.SEND.enabled());
    EXPECT_EQ(w.transaction.text(), "");
    const std::size_t sent = socket.sent.size();
    run_meter(2000);
    EXPECT_EQ(socket.sent.size(), sent) << "nothing is polled on tab 0";

    const auto saved_at = std::filesystem::last_write_time(log);
    select_tab(tab_user_assignable_mapping);
    run_meter(2000);
    // Moving on to tab 3 must neither close the log again nor rewrite the file.
    EXPECT_EQ(testing::rows_titled(read_log(log), end_block_title), 1) << "no second close";
    EXPECT_EQ(std::filesystem::last_write_time(log), saved_at);
    EXPECT_EQ(socket.sent.size(), sent) << "nothing is polled on tab 3";
}

TEST_F(TabSwitching, Tab0WithoutAnAddressAsksForOne) {
    select_tab(tab_read_write_4x);
    EXPECT_EQ(w.transaction.text(), "Enter IpAddress Before 'READ/WRITE' 4x Register");
    EXPECT_FALSE(w.SEND.enabled());
    EXPECT_FALSE(w.Combo1.enabled());
    EXPECT_FALSE(w.Frame1.enabled());
    EXPECT_FALSE(w.Frame2.enabled());
    // Without an address, nothing is connected.
    EXPECT_EQ(socket.connects, 0);
}

TEST_F(TabSwitching, EnteringTab2EmptiesTheAddressAndDropsTheSocket) {
    connect_on(tab_read_only_3x);
    run_meter(500);
    const std::filesystem::path log = w.excel_address.text();
    select_tab(tab_search_devices);
    EXPECT_EQ(w.txtHost.text(), "");
    EXPECT_FALSE(socket.connected);
    // Entering tab 2 turns the socket into a UDP socket, and a single-byte probe is the last thing
    // sent.
    EXPECT_EQ(socket.protocol(), SocketProtocol::udp) << "the device search's probe went out";
    EXPECT_EQ(last_sent(), testing::Frame{0x44});
    EXPECT_EQ(w.cmdConnect.caption(), "CONNECT");
    EXPECT_EQ(testing::rows_titled(read_log(log), end_block_title), 1)
        << "the log is ended and saved";
    const std::size_t sent = socket.sent.size();
    run_silent_meter(2000);
    // run_silent_meter gives no replies, so any frame sent would have to be a new poll.
    EXPECT_EQ(socket.sent.size(), sent) << "nothing is polled on tab 2";
}

}  // namespace
}  // namespace tarvik
