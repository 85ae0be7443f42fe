/*
 * Checks tab 2, the device search: entering the tab broadcasts a probe to UDP port 30303, and each
 * answer becomes a row of IP, name and MAC in ListView2. Picking a row connects over TCP to port
 * 502 and reads a 16-register network block, whose 32 bytes fill the IP, mask, gateway, port and
 * host-name boxes. Every failure on the way, whether a refused or absent connection, a missing,
 * short or closed reply, restarts the search and shows "DEVICE DISCONNECTED" or "INVALID REPLY
 * FROM DEVICE" in error_in_scan. SearchPage's helpers play a meter's answer from a given sender
 * and read back one row or the twelve address boxes.
 */
#include <gtest/gtest.h>

#include "setup/setup_pages_fixture.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::bytes;
using testing::exception_reply;
using testing::Frame;
using testing::network_block;
using testing::read_reply;

// The single-byte frame every search sends.
const Frame probe{0x44};

class SearchPage : public testing::SetupPagesFixture {
  protected:
    // The default sender is the fixture's meter_address, so pick_meter and these tests list the
    // same host.
    void answer(const std::string& text, const std::string& sender = "192.168.1.10") {
        socket.deliver({text.begin(), text.end()}, sender);
    }
    // Rows are read from index 1, as the tests use them: the first answer is row 1.
    std::vector<std::string> row(int index) const {
        return {w.ListView2.cell(index, 0), w.ListView2.cell(index, 1), w.ListView2.cell(index, 2)};
    }
    std::vector<std::string> octets() const {
        return {w.ip_address_byte_1.text(),      w.ip_address_byte_2.text(),
                w.ip_address_byte_3.text(),      w.ip_address_byte_4.text(),
                w.subnet_mask_byte_1.text(),     w.subnet_mask_byte_2.text(),
                w.subnet_mask_byte_3.text(),     w.subnet_mask_byte_4.text(),
                w.default_gateway_byte_1.text(), w.default_gateway_byte_2.text(),
                w.default_gateway_byte_3.text(), w.default_gateway_byte_4.text()};
    }
};

TEST_F(SearchPage, EnteringTheTabProbesAndTenSilentSecondsShowDeviceStatus) {
    select_tab(tab_search_devices);
    EXPECT_EQ(last_sent(), probe);
    EXPECT_EQ(socket.remote_host, "255.255.255.255");
    EXPECT_EQ(socket.remote_port, 30303);
    EXPECT_EQ(w.ListView2.columns().size(), 3U);

    // At 9999 ms Form6 is still hidden; the 10000th millisecond brings it up.
    loop.advance(9999);
    EXPECT_FALSE(w.Form6.form.visible());
    loop.advance(1);
    EXPECT_TRUE(w.Form6.form.visible());
    w.Form6.Command1.click();
    EXPECT_FALSE(w.Form6.form.visible());
    EXPECT_EQ(w.ListView2.row_count(), 0U);

    // Command7 sends exactly one new probe and restarts the 10 s timeout, so 9999 ms after it
    // Form6 stays hidden.
    const std::size_t sent = sent_count();
    w.Command7.click();
    EXPECT_EQ(sent_count(), sent + 1);
    EXPECT_EQ(last_sent(), probe);
    loop.advance(9999);
    EXPECT_FALSE(w.Form6.form.visible()) << "each probe starts the timeout anew";
}

TEST_F(SearchPage, EachAnswerIsARowInArrivalOrder) {
    select_tab(tab_search_devices);
    loop.advance(10000);
    // An answer after the timeout is still listed and hides Form6 again.
    answer("METER7\r\n00-11-22-33-44-55\r\n", "192.168.1.10");
    EXPECT_FALSE(w.Form6.form.visible()) << "a late answer is listed and hides the window";
    // With no CRLF the whole text is the name and the MAC cell stays empty; with more lines only
    // the first two count.
    answer("SECOND", "192.168.1.11");
    answer("THIRD\r\nAA-BB\r\nextra line\r\n", "192.168.1.12");
    answer("METER7\r\n00-11-22-33-44-55\r\n", "192.168.1.10");
    ASSERT_EQ(w.ListView2.row_count(), 4U);
    EXPECT_EQ(row(1), (std::vector<std::string>{"192.168.1.10", "METER7", "00-11-22-33-44-55"}));
    EXPECT_EQ(row(2), (std::vector<std::string>{"192.168.1.11", "SECOND", ""}));
    EXPECT_EQ(row(3), (std::vector<std::string>{"192.168.1.12", "THIRD", "AA-BB"}));
    EXPECT_EQ(row(4), row(1)) << "a meter that answers twice is listed twice";
    EXPECT_EQ(w.setup.found_device_count, 4);
}

TEST_F(SearchPage, AnswersAreListedAsPlainShortTextAndNoMoreThan255) {
    select_tab(tab_search_devices);
    // Traced: "<b>M" stays, the ESC byte goes, "[2J" stays, byte 0x01 goes, and the 100 x's are
    // cut so the name is 64 characters (7 plus 57); the tab and DEL around MAC are dropped.
    answer("<b>M\x1b[2J\x01" + std::string(100, 'x') + "\r\n\tMAC\x7f\r\n");
    EXPECT_EQ(row(1)[1], "<b>M[2J" + std::string(57, 'x'));
    EXPECT_EQ(row(1)[2], "MAC");
    // 299 more answers make 300 in all, yet the list stops at 255 rows.
    for (int k = 2; k <= 300; ++k) answer("M");
    EXPECT_EQ(w.ListView2.row_count(), 255U);
}

TEST_F(SearchPage, PickingAMeterReadsItsBlockOnceTheConnectionIsUp) {
    select_tab(tab_search_devices);
    answer("METER7\r\n00-11-22-33-44-55\r\n", "192.168.1.10");
    w.ListView2.item_click(1);
    EXPECT_EQ(w.txtHost.text(), "192.168.1.10");
    EXPECT_TRUE(w.update.enabled());
    EXPECT_EQ(socket.protocol(), SocketProtocol::tcp);
    EXPECT_EQ(socket.remote_host, "192.168.1.10");
    EXPECT_EQ(socket.remote_port, 502);
    // Until the TCP connection is accepted nothing but the probe has gone out, however long the
    // wait.
    loop.advance(100);
    EXPECT_EQ(last_sent(), probe) << "nothing is read before the connection is up";

    socket.accept_connection();
    // Modbus TCP read: transaction 1, protocol 0, length 6, unit 1, function 3, start 0x0168, 16
    // registers, which are the 32 bytes of the block.
    EXPECT_EQ(last_sent(), bytes({0, 1, 0, 0, 0, 6, 1, 3, 0x01, 0x68, 0, 0x10}));

    // Bytes 0–11 fill the twelve octet boxes in order, bytes 14–15 the port and the bytes from 16
    // the host name.
    answer_block(
        network_block({192, 168, 1, 255, 255, 255, 255, 0, 192, 168, 1, 1}, 502, "METER7"));
    EXPECT_EQ(octets(), (std::vector<std::string>{"192", "168", "1", "255", "255", "255", "255",
                                                  "0", "192", "168", "1", "1"}));
    EXPECT_EQ(w.server_port.text(), "502");
    EXPECT_EQ(w.hostname.text(), "METER7");
    EXPECT_TRUE(dialogs.shown.empty()) << "no range message while the boxes are filled";
}

TEST_F(SearchPage, AFailedConnectIsReportedAndTheSearchStartsAgain) {
    select_tab(tab_search_devices);
    answer("METER7");
    w.ListView2.item_click(1);
    const std::size_t sent = sent_count();
    // A refused connection sends one frame, the probe of the restarted search.
    socket.refuse_connection();
    EXPECT_EQ(sent_count(), sent + 1);
    EXPECT_EQ(last_sent(), probe);
    EXPECT_TRUE(w.error_in_scan.visible());
    EXPECT_EQ(w.error_in_scan.text(), "DEVICE DISCONNECTED");
}

TEST_F(SearchPage, AConnectionThatNeverComesUpEndsLikeAMissingReply) {
    select_tab(tab_search_devices);
    answer("METER7");
    w.ListView2.item_click(1);
    // Waiting one Timer4 interval with the connection still pending ends as a refused connection
    // does.
    loop.advance(w.Timer4.interval());
    EXPECT_EQ(last_sent(), probe);
    EXPECT_EQ(w.error_in_scan.text(), "DEVICE DISCONNECTED");
    EXPECT_TRUE(w.error_in_scan.visible());
}

// The status line keeps its text after the search it restarts; UPDATE waits for a new pick.
TEST_F(SearchPage, NoBlockInTimeRestartsTheSearchAndSaysSo) {
    // pick_meter leaves the block read unanswered, so 13 s without it restart the search and
    // disable UPDATE until another row is picked.
    pick_meter();
    loop.advance(13000);
    EXPECT_EQ(last_sent(), probe);
    EXPECT_TRUE(w.error_in_scan.visible());
    EXPECT_EQ(w.error_in_scan.text(), "DEVICE DISCONNECTED");
    EXPECT_TRUE(w.network_parameter_window.enabled());
    EXPECT_FALSE(w.update.enabled());
    EXPECT_TRUE(w.ListView2.enabled());
    EXPECT_EQ(w.txtHost.text(), "");
}

TEST_F(SearchPage, TheMeterClosingTheConnectionBeforeTheBlockCameRestartsTheSearchAtOnce) {
    pick_meter();
    // The close restarts the search without waiting for the watchdog.
    socket.close_from_meter();
    EXPECT_EQ(last_sent(), probe);
    EXPECT_TRUE(w.error_in_scan.visible());
    EXPECT_EQ(w.error_in_scan.text(), "DEVICE DISCONNECTED");
}

TEST_F(SearchPage, TypingInABoxDoesNotCancelTheWatchdogOfTheRead) {
    pick_meter();
    // The host-name box takes letters, the mask box refuses them (0) and the IP box takes digits;
    // none of these stops Timer4.
    EXPECT_EQ(w.hostname.key_press('x'), 'x');
    EXPECT_EQ(w.subnet_mask_byte_1.key_press('x'), 0);
    EXPECT_EQ(w.ip_address_byte_1.key_press('7'), '7');
    EXPECT_TRUE(w.Timer4.enabled());
    loop.advance(13000);
    EXPECT_EQ(w.error_in_scan.text(), "DEVICE DISCONNECTED");
}

TEST_F(SearchPage, OnlyAWholeBlockOf32BytesFillsTheBoxes) {
    pick_meter();
    // A 30-byte block is not the 32 the read asked for, so nothing is filled and the search starts
    // again.
    answer_block(std::vector<std::uint8_t>(30, 1));
    EXPECT_EQ(w.ip_address_byte_1.text(), "");
    EXPECT_EQ(w.error_in_scan.text(), "INVALID REPLY FROM DEVICE");
    EXPECT_EQ(last_sent(), probe);
}

TEST_F(SearchPage, AnExceptionToTheBlockReadIsShownAndFillsNothing) {
    pick_meter();
    // The exception is shown in a message box titled "Exception" and clears network_read_pending,
    // so a later block is not taken as this read's.
    socket.deliver(exception_reply(3, 2));
    EXPECT_EQ(
        dialogs.shown,
        (std::vector<testing::ShownWarning>{{"Exception", "Exception : 02 Illegal Data Address"}}));
    EXPECT_EQ(w.ip_address_byte_1.text(), "");
    EXPECT_FALSE(w.setup.network_read_pending);
}

TEST_F(SearchPage, ABlockThatArrivesAfterTheTabWasLeftFillsNothing) {
    pick_meter();
    // Leaving for tab 0 before the block arrives means the block fills no box and is not reported
    // as a success.
    select_tab(tab_read_write_4x);
    fill_network_boxes();
    EXPECT_EQ(w.ip_address_byte_1.text(), "");
    EXPECT_NE(w.transaction.text(), "Successful transaction");
}

TEST_F(SearchPage, LeavingAndComingBackClearsTheBoxesAndTheListAndProbesAgain) {
    pick_meter();
    fill_network_boxes();
    // Leaving clears the boxes and the device count but keeps the rows; coming back clears the
    // rows and sends a new probe.
    select_tab(tab_read_only_3x);
    EXPECT_EQ(w.hostname.text(), "");
    EXPECT_EQ(w.setup.found_device_count, 0);
    EXPECT_EQ(w.ListView2.row_count(), 1U) << "rows stay out of sight until the next search";
    select_tab(tab_search_devices);
    EXPECT_EQ(w.ListView2.row_count(), 0U);
    EXPECT_EQ(w.ip_address_byte_1.text(), "");
    EXPECT_EQ(last_sent(), probe);
}

}  // namespace
}  // namespace tarvik
