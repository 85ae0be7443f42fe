/*
 * Drives the network parameter update on the search devices page against a scripted socket and a
 * manually advanced event loop. UPDATE first checks the boxes, and the next poll tick reads the
 * password state. State 1 writes the network block at once. State 0 opens the password window,
 * whose OK sends the password, and its echo brings the block. Every other outcome, timeout or user
 * action ends the update. The tests then check the frames sent, the dialogs and status text shown,
 * and that the parameter frame and device list are enabled again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "setup/setup_pages_fixture.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::bytes;
using testing::exception_reply;
using testing::float_reply;
using testing::Frame;
using testing::numbered;
using testing::unnumbered;
using testing::write_echo;

// The search probe: when it is the last frame sent, the search has started again.
const Frame probe{0x44};
// The frames before they are numbered: bytes 0 and 1 carry each request's own number.
const Frame password_state_check = bytes({0, 0, 0, 0, 0, 6, 1, 3, 0, 0x46, 0, 2});
// Tests compare these with numbered(frame, n), where n counts requests on the connection. The
// state check is 1, the next write 2, and a write after the password is 3.
const Frame password_1234 =
    bytes({0, 0, 0, 0, 0, 0x0B, 1, 0x10, 0, 0x46, 0, 2, 4, 0x44, 0x9A, 0x40, 0x00});
// The block UPDATE writes for the fixture's meter. It is compared whole, so any change to the
// boxes' values or their packing shows here.
const Frame meter7_block_write =
    bytes({0,    0,    0,    0,    0,    0x27, 1,    0x10, 0x01, 0x68, 0x00, 0x10, 0x20, 0xC0, 0xA8,
           0x01, 0x32, 0xFF, 0xFF, 0xFF, 0x00, 0xC0, 0xA8, 0x01, 0x01, 0x00, 0x00, 0x01, 0xF6, 0x4D,
           0x45, 0x54, 0x45, 0x52, 0x37, 0,    0,    0,    0,    0,    0,    0,    0,    0,    0});

class NetworkUpdate : public testing::SetupPagesFixture {
  protected:
    // Up to the password window, the password typed.
    void password_asked(const std::string& password = "1234") {
        update_up_to_password_check();
        socket.deliver(float_reply(0));
        type(w.Form3.form3_password, password);
    }
    bool page_enabled() const {
        // The update disables both the parameter frame and the device list while it runs. Every
        // end of the update must enable both again.
        return w.network_parameter_window.enabled() && w.ListView2.enabled();
    }
};

TEST_F(NetworkUpdate, ABlankBoxIsRefusedAndNothingHappens) {
    pick_meter();
    fill_network_boxes();
    w.hostname.set_text("");
    // Counted before UPDATE, so the check after a full tick proves that no request went out at
    // all, not only no write.
    const std::size_t sent = sent_count();
    w.update.click();
    loop.advance(1000);
    EXPECT_EQ(dialogs.shown,
              (std::vector<testing::ShownWarning>{{"Network Parameters", "Blank not allowed"}}));
    EXPECT_EQ(sent_count(), sent);
    EXPECT_TRUE(page_enabled());
}

TEST_F(NetworkUpdate, ABoxOutOfItsRangeOrABadHostNameIsRefusedWithItsRangeText) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> octets;
        std::string host_name;
        std::string message;
    };
    // The bad value reaches the boxes through a meter answer rather than typing. UPDATE must then
    // refuse it with exactly one warning and send nothing.
    for (const Case& c : {Case{"IP address ending in 255",
                               {192, 168, 1, 255, 255, 255, 255, 0, 192, 168, 1, 1},
                               "METER7",
                               "enter value in range of (1 to 254) only"},
                          Case{"IP address ending in 0",
                               {192, 168, 1, 0, 255, 255, 255, 0, 192, 168, 1, 1},
                               "METER7",
                               "enter value in range of (1 to 254) only"},
                          Case{"a host name with a byte above 0x7E",
                               {192, 168, 1, 50, 255, 255, 255, 0, 192, 168, 1, 1},
                               "M\xE9TER",
                               "enter hostname in printable characters only (at most 15)"}}) {
        SCOPED_TRACE(c.name);
        pick_meter();
        answer_block(testing::network_block(c.octets, 502, c.host_name));
        dialogs.shown.clear();
        const std::size_t sent = sent_count();
        w.update.click();
        loop.advance(1000);
        EXPECT_EQ(warning_texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(sent_count(), sent);
    }
}

TEST_F(NetworkUpdate, TheNextPollTickReadsThePasswordStateAndNothingElse) {
    struct Case {
        const char* name;
        bool visit_tab7;
        bool write_mode;
    };
    // Whichever tab or mode set the poll going, the first tick after UPDATE must send the state
    // check as request 1 and no poll frame.
    for (const Case& c : {Case{"normal mode", false, false}, Case{"mapped mode", true, false},
                          Case{"write mode left on tab 0", false, true}}) {
        SCOPED_TRACE(c.name);
        if (c.visit_tab7) select_tab(tab_user_assigned_register);
        if (c.write_mode) {
            select_tab(tab_read_write_4x);
            w.write_select.set_value(true);
        }
        pick_meter();
        fill_network_boxes();
        const std::size_t sent = sent_count();
        w.update.click();
        EXPECT_FALSE(page_enabled());
        EXPECT_TRUE(w.ip_address_byte_4.enabled()) << "the IP boxes lie outside the frame";
        loop.advance(1000);
        ASSERT_EQ(sent_count(), sent + 1);
        EXPECT_EQ(last_sent(), numbered(password_state_check, 1));
        // An exception ends this case's update, and read_select turns write mode off, so the next
        // case starts clean.
        socket.deliver(exception_reply(3, 4));
        w.read_select.set_value(true);
    }
}

TEST_F(NetworkUpdate, StateOneWritesTheBlockAtOnceAndItsEchoRestartsTheSearch) {
    update_up_to_password_check();
    socket.deliver(float_reply(1));
    // State 1 skips the password window: the block goes out as request 2 straight from the reply,
    // and Timer4 watches for its echo.
    EXPECT_EQ(last_sent(), numbered(meter7_block_write, 2));
    EXPECT_FALSE(w.Form3.form.visible());
    EXPECT_TRUE(page_enabled());
    EXPECT_TRUE(w.Timer4.enabled()) << "the write is watched";

    const int closes = socket.closes;
    // The matching echo closes the connection and reports success. The list keeps its row until
    // the restart.
    socket.deliver(write_echo(0x0168, 16));
    EXPECT_GT(socket.closes, closes);
    EXPECT_EQ(w.transaction.text(), "Successful transaction");
    EXPECT_EQ(w.ListView2.row_count(), 1U);
    // The restart comes 150 ms after the echo. The probe then goes out, and the list and host name
    // box are emptied for a new search.
    loop.advance(150);
    EXPECT_EQ(last_sent(), probe);
    EXPECT_EQ(w.ListView2.row_count(), 0U);
    EXPECT_EQ(w.hostname.text(), "");
}

// UPDATE pressed again before the search restart of the update just written: the restart would
// end the new update unseen.
TEST_F(NetworkUpdate, UpdatePressedAgainBeforeTheSearchRestartsGoesOn) {
    update_up_to_password_check();
    socket.deliver(float_reply(1));
    socket.deliver(write_echo(0x0168, 16));
    const std::size_t sent = sent_count();

    w.update.click();
    loop.advance(1000);

    // Only the new state check may go out, so the restart due from the previous write must have
    // been dropped.
    ASSERT_EQ(sent_count(), sent + 1) << "the state check, and no probe";
    EXPECT_EQ(unnumbered(last_sent()), password_state_check);
    EXPECT_FALSE(page_enabled());
    // The reply answers the check just sent, and state 1 again leads to the block write.
    socket.deliver(testing::answering(last_sent(), float_reply(1)));
    EXPECT_EQ(unnumbered(last_sent()), meter7_block_write);
}

TEST_F(NetworkUpdate, StateZeroAsksForThePasswordWhichGoesStraightIntoTheWrite) {
    update_up_to_password_check();
    socket.deliver(float_reply(0));
    // State 0 opens Password_Authentication showing the meter's host name and address, with an
    // empty box masked by '*'.
    ASSERT_TRUE(w.Form3.form.visible());
    EXPECT_EQ(w.Form3.form.caption(), "Password_Authentication");
    EXPECT_EQ(w.Form3.form3_hostname.text(), "METER7");
    EXPECT_EQ(w.Form3.form3_ip_address.text(), "192.168.1.10");
    EXPECT_EQ(w.Form3.form3_password.text(), "");
    EXPECT_EQ(w.Form3.form3_password.password_char(), '*');

    type(w.Form3.form3_password, "1234");
    w.Form3.form3_password_ok.click();
    // OK sends the password as request 2, closes the window, wipes the box and sets Timer4 to 1100
    // ms to wait for the echo.
    EXPECT_EQ(last_sent(), numbered(password_1234, 2));
    EXPECT_FALSE(w.Form3.form.visible());
    EXPECT_EQ(w.Form3.form3_password.text(), "") << "wiped once sent";
    EXPECT_NE(w.enter_4x_value.text(), "1234");
    EXPECT_EQ(w.Timer4.interval(), 1100);

    // The password echo brings the block as request 3 without asking again, and the page is given
    // back.
    socket.deliver(write_echo(0x0046, 2));
    EXPECT_EQ(last_sent(), numbered(meter7_block_write, 3));
    EXPECT_FALSE(w.Form4.form.visible());
    EXPECT_TRUE(page_enabled());
}

TEST_F(NetworkUpdate, ARefusedPasswordShowsOnlyAuthenticationFailedAndOkAsksAgain) {
    password_asked();
    w.Form3.form3_password_ok.click();
    // An exception to the password write opens Form4 reading Authentication failed. No warning
    // dialog is shown, and the page stays held.
    socket.deliver(exception_reply(16, 3));
    EXPECT_TRUE(w.Form4.form.visible());
    EXPECT_EQ(w.Form4.Label1.caption(), "Authentication failed");
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(page_enabled());

    // Form4's OK reopens the empty password window. The next password goes out as request 3.
    w.Form4.Command1.click();
    EXPECT_FALSE(w.Form4.form.visible());
    EXPECT_TRUE(w.Form3.form.visible());
    EXPECT_EQ(w.Form3.form3_password.text(), "");
    type(w.Form3.form3_password, "1234");
    w.Form3.form3_password_ok.click();
    EXPECT_EQ(last_sent(), numbered(password_1234, 3));
}

TEST_F(NetworkUpdate, ClosingAuthenticationFailedGivesThePageBackWithoutAProbe) {
    password_asked();
    w.Form3.form3_password_ok.click();
    socket.deliver(exception_reply(16, 3));
    const std::size_t sent = sent_count();
    // Closing Form4 instead of pressing OK gives up. The page comes back, the socket is UDP and
    // unconnected again, no probe is sent and password_check_network is cleared.
    w.Form4.unload();
    EXPECT_TRUE(page_enabled());
    EXPECT_EQ(socket.protocol(), SocketProtocol::udp);
    EXPECT_FALSE(socket.connected);
    EXPECT_EQ(sent_count(), sent);
    EXPECT_FALSE(w.setup.password_check_network);
}

TEST_F(NetworkUpdate, ClosingThePasswordWindowGivesUpTheUpdate) {
    password_asked();
    // Closing the password window gives up the update as well, but unlike closing Form4 it keeps
    // the connection.
    w.Form3.unload();
    EXPECT_TRUE(page_enabled());
    EXPECT_EQ(w.Form3.form3_password.text(), "");
    EXPECT_TRUE(socket.connected) << "the connection to the meter stays";
}

TEST_F(NetworkUpdate, AnotherStateEndsTheUpdateWithoutWindowOrWrite) {
    update_up_to_password_check();
    const std::size_t sent = sent_count();
    // Any state but 0 or 1 shows one dialog, sends nothing, clears network_update_pending and
    // frees the page.
    socket.deliver(float_reply(2));
    EXPECT_EQ(sent_count(), sent);
    EXPECT_FALSE(w.Form3.form.visible());
    EXPECT_FALSE(w.setup.network_update_pending);
    EXPECT_TRUE(page_enabled());
    EXPECT_EQ(dialogs.shown.size(), 1U);
}

TEST_F(NetworkUpdate, ThePasswordBoxTakesDigitsUpTo9999WhateverTheirLength) {
    update_up_to_password_check();
    socket.deliver(float_reply(0));
    TextBox& box = w.Form3.form3_password;
    // The box keeps digits only and refuses a value above 9999, whatever the length. 12a loses the
    // a with a numeric-only warning; 345 makes 12345, so the whole box is emptied with the length
    // warning.
    type(box, "12a");
    EXPECT_EQ(box.text(), "12");
    type(box, "345");
    EXPECT_EQ(box.text(), "") << "12345 is above 9999";
    EXPECT_EQ(warning_texts(),
              (std::vector<std::string>{"enter value in numeric only (0 to 9)",
                                        "Password should not be of more than 4 characters"}));
    box.set_text("12x4");
    EXPECT_EQ(box.text(), "") << "pasted text that is no number goes";

    const std::size_t sent = sent_count();
    // OK on an empty box warns and sends nothing, and the window stays up.
    w.Form3.form3_password_ok.click();
    EXPECT_EQ(dialogs.shown.back().text, "ENTER PASSWORD BEFORE PRESS 'OK' button");
    EXPECT_EQ(sent_count(), sent);
    EXPECT_TRUE(w.Form3.form.visible());

    dialogs.shown.clear();
    // Value decides, not length: 01234 and 0000001234 are both 1234 and stay in full, while 012340
    // is 12340 and empties the box with the only length warning since the clear.
    type(box, "01234");
    EXPECT_EQ(box.text(), "01234") << "leading zeros add nothing to the value";
    type(box, "0");
    EXPECT_EQ(box.text(), "") << "012340 is above 9999";
    type(box, "0000001234");
    EXPECT_EQ(box.text(), "0000001234");
    EXPECT_EQ(warning_texts(),
              std::vector<std::string>{"Password should not be of more than 4 characters"});
    w.Form3.form3_password_ok.click();
    // The padded password is sent as the same frame as 1234.
    EXPECT_EQ(unnumbered(last_sent()), password_1234);
}

// The password goes only to the meter UPDATE connected to, over that very connection.
TEST_F(NetworkUpdate, OkAfterTheConnectionWentSendsNoPassword) {
    // Changing txtPort, or the meter closing the connection unnoticed, both take away the
    // connection the password was asked on. In either case OK must send nothing, warn once, close
    // the window, wipe the box and free the page.
    const std::function<void()> ways[] = {
        [&] { w.txtPort.set_text("503"); },
        // The meter has closed it, and the event loop has not told the program yet.
        [&] { socket.close_from_meter_untold(); },
    };
    for (const auto& connection_goes : ways) {
        password_asked();
        connection_goes();
        const std::size_t sent = sent_count();
        dialogs.shown.clear();
        w.Form3.form3_password_ok.click();
        EXPECT_EQ(sent_count(), sent);
        EXPECT_EQ(
            warning_texts(),
            std::vector<std::string>{"The connection to the meter was closed: press UPDATE again"});
        EXPECT_FALSE(w.Form3.form.visible());
        EXPECT_EQ(w.Form3.form3_password.text(), "");
        EXPECT_TRUE(page_enabled());
    }
}

TEST_F(NetworkUpdate, APasswordThatCannotBeSentExpectsNoVerdictFromTheNextSearch) {
    password_asked();
    // A failed send shows DEVICE DISCONNECTED and clears password_check_network.
    socket.fail_sends = true;
    w.Form3.form3_password_ok.click();
    EXPECT_EQ(dialogs.shown.back(),
              (testing::ShownWarning{"Read/Write (4x) Registers", "DEVICE DISCONNECTED"}));
    EXPECT_FALSE(w.setup.password_check_network);
    socket.fail_sends = false;

    w.Command7.click();
    const std::string answer = "METER7\r\n00-11-22-33-44-55\r\n";
    const std::size_t sent = sent_count();
    // After that, the datagram from the meter's address in the search that Command7 starts is
    // taken only as a search answer. It opens no window, sends nothing and adds one list row.
    socket.deliver({answer.begin(), answer.end()}, "192.168.1.10");
    EXPECT_FALSE(w.Form4.form.visible()) << "a datagram is never a verdict";
    EXPECT_FALSE(w.Form3.form.visible());
    EXPECT_EQ(sent_count(), sent) << "nor a reason to write";
    EXPECT_EQ(w.ListView2.row_count(), 1U);
}

TEST_F(NetworkUpdate, ABoxEditedOutOfRangeDuringThePasswordStepRefusesTheWrite) {
    password_asked();
    // The boxes are checked again before the block goes out. A 0 set in the last octet while the
    // password was pending turns the password echo into the range warning instead of the write.
    w.ip_address_byte_4.set_text("0");
    w.Form3.form3_password_ok.click();
    const std::size_t sent = sent_count();
    socket.deliver(write_echo(0x0046, 2));
    EXPECT_EQ(sent_count(), sent);
    EXPECT_EQ(
        dialogs.shown.back(),
        (testing::ShownWarning{"Network Parameters", "enter value in range of (1 to 254) only"}));
    EXPECT_TRUE(page_enabled());
}

// A write given up is dropped with its connection by a reset, so that the kernel never sends it
// later; a connection whose every request was answered closes in order.
TEST_F(NetworkUpdate, AWriteGivenUpGoesWithItsConnectionReset) {
    password_asked();
    w.Form3.form3_password_ok.click();
    ASSERT_EQ(unnumbered(last_sent()), password_1234);
    // No echo within 1100 ms brings the probe, and the unanswered password write counts one reset.
    loop.advance(1100);
    EXPECT_EQ(last_sent(), probe);
    EXPECT_EQ(socket.resets, 1) << "the password write";

    update_up_to_password_check();
    socket.deliver(float_reply(1));
    ASSERT_EQ(unnumbered(last_sent()), meter7_block_write);
    loop.advance(1100);
    EXPECT_EQ(last_sent(), probe);
    EXPECT_EQ(socket.resets, 2) << "the network block write";

    // This time the echo arrives, so the restart closes the socket and resets stays at 2.
    update_up_to_password_check();
    socket.deliver(float_reply(1));
    socket.deliver(write_echo(0x0168, 16));
    const int closes = socket.closes;
    loop.advance(1000);
    ASSERT_EQ(last_sent(), probe);
    EXPECT_GT(socket.closes, closes) << "the search starts again";
    EXPECT_EQ(socket.resets, 2) << "every request answered";
}

// The meter may have taken the block and gone to its new address before its echo could come.
TEST_F(NetworkUpdate, AWriteWithoutItsEchoIsReportedUnconfirmedAndTheSearchStartsAgain) {
    struct Case {
        const char* name;
        std::function<void()> no_echo;
    };
    // The wait running out, the echo that follows a password write, or the meter closing all count
    // as no echo. Each must show UPDATE NOT CONFIRMED, give one warning that the meter may answer
    // at its new address, and restart the search.
    const Case cases[] = {
        {"no reply in time", [&] { loop.advance(1100); }},
        {"the echo of another write", [&] { socket.deliver(write_echo(0x0046, 2)); }},
        {"the meter closes the connection", [&] { socket.close_from_meter(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        update_up_to_password_check();
        socket.deliver(float_reply(1));
        ASSERT_EQ(unnumbered(last_sent()), meter7_block_write);
        dialogs.shown.clear();
        c.no_echo();
        EXPECT_TRUE(w.error_in_scan.visible());
        EXPECT_EQ(w.error_in_scan.text(), "UPDATE NOT CONFIRMED");
        EXPECT_EQ(dialogs.shown,
                  (std::vector<testing::ShownWarning>{
                      {"Network Parameters",
                       "The meter did not confirm the new network parameters: it may have taken "
                       "them and now answer at its new address."}}));
        EXPECT_EQ(last_sent(), probe);
        EXPECT_TRUE(page_enabled());
    }
}

// Only a write that went out may have been taken. A scripted meter answers the state check on a
// connection the test never brings up, so the write waits for that connect and never goes out.
TEST_F(NetworkUpdate, AWriteIsSaidMaybeTakenOnlyWhenItWentOut) {
    const testing::ShownWarning block_maybe_taken{
        "Network Parameters",
        "The meter did not confirm the new network parameters: it may have taken them and now "
        "answer at its new address."};
    const testing::ShownWarning password_maybe_taken{
        "Password_Authentication",
        "The meter did not confirm the password: it may still take it. The new network parameters "
        "were not sent. To send them, pick the meter in the list again once the search shows it, "
        "enter the new parameters again and press UPDATE."};
    struct Case {
        const char* name;
        bool connection_up;
        bool password;
        std::function<void()> no_answer;
        const char* status;
        std::vector<testing::ShownWarning> shown;
    };
    // Only writes that went out warn that they may have been taken. With the connection never up,
    // the status reads DEVICE DISCONNECTED and no dialog shows. An unconfirmed password warns that
    // the block was never sent and tells how to send it.
    const Case cases[] = {
        {"block unanswered",
         true,
         false,
         [&] { loop.advance(1100); },
         "UPDATE NOT CONFIRMED",
         {block_maybe_taken}},
        {"block never out", false, false, [&] { loop.advance(1100); }, "DEVICE DISCONNECTED", {}},
        {"password unanswered",
         true,
         true,
         [&] { loop.advance(1100); },
         "DEVICE DISCONNECTED",
         {password_maybe_taken}},
        {"password answered by another write's echo",
         true,
         true,
         [&] { socket.deliver(write_echo(0x0168, 16)); },
         "INVALID REPLY FROM DEVICE",
         {password_maybe_taken}},
        {"password and the meter closes the connection",
         true,
         true,
         [&] { socket.close_from_meter(); },
         "DEVICE DISCONNECTED",
         {password_maybe_taken}},
        {"password never out", false, true, [&] { loop.advance(1100); }, "DEVICE DISCONNECTED", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // c.connection_up false keeps the connection down, so the write waits for a connect that
        // never comes.
        update_up_to_password_check(c.connection_up);
        if (c.password) {
            socket.deliver(float_reply(0));
            type(w.Form3.form3_password, "1234");
            w.Form3.form3_password_ok.click();
            ASSERT_EQ(unnumbered(last_sent()), password_1234);
        } else {
            socket.deliver(float_reply(1));
            ASSERT_EQ(unnumbered(last_sent()), meter7_block_write);
        }
        dialogs.shown.clear();
        c.no_answer();
        EXPECT_EQ(w.error_in_scan.text(), c.status);
        EXPECT_EQ(dialogs.shown, c.shown);
        EXPECT_EQ(last_sent(), probe) << "the search starts again";
        EXPECT_TRUE(page_enabled());
    }
}

TEST_F(NetworkUpdate, AnExceptionToTheWriteIsShownNotTakenForSuccess) {
    update_up_to_password_check();
    socket.deliver(float_reply(1));
    const int closes = socket.closes;
    // An exception to the block write shows the exception dialog, leaves the socket open and
    // starts no search.
    socket.deliver(exception_reply(16, 4));
    EXPECT_EQ(dialogs.shown.back(),
              (testing::ShownWarning{"Exception", "Exception : 04 Slave Device Failure "}));
    EXPECT_EQ(socket.closes, closes) << "the socket stays open";
    EXPECT_TRUE(page_enabled());
    loop.advance(1000);
    // A second later the last frame is still the block write, not a probe.
    EXPECT_EQ(last_sent(), numbered(meter7_block_write, 2)) << "no search restart";
}

// The watchdog counts from UPDATE, whichever mode's tick sends the check.
TEST_F(NetworkUpdate, NoReplyToTheStateCheckWithin1100MsOfUpdateRestartsTheSearch) {
    for (const bool mapped : {false, true}) {
        SCOPED_TRACE(mapped ? "mapped mode" : "normal mode");
        if (mapped) select_tab(tab_user_assigned_register);
        pick_meter();
        fill_network_boxes();
        w.update.click();
        // At 1099 ms the check is out and the update still pending. One more millisecond reaches
        // 1100, and the watchdog restarts the search with DEVICE DISCONNECTED.
        loop.advance(1099);
        ASSERT_EQ(unnumbered(last_sent()), password_state_check);
        EXPECT_TRUE(w.setup.network_update_pending);
        loop.advance(1);
        EXPECT_EQ(last_sent(), probe);
        EXPECT_EQ(w.error_in_scan.text(), "DEVICE DISCONNECTED");
        EXPECT_FALSE(w.setup.network_update_pending);
    }
}

// The meter is gone: no reply is awaited for the rest of the watchdog's time.
TEST_F(NetworkUpdate, TheMeterClosingTheConnectionOnAReadOrThePasswordRestartsTheSearchAtOnce) {
    struct Case {
        const char* name;
        std::function<void()> awaiting;
    };
    const Case cases[] = {
        {"the state check", [&] { update_up_to_password_check(); }},
        {"the password",
         [&] {
             password_asked();
             w.Form3.form3_password_ok.click();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.awaiting();
        // No time is advanced: the close alone must bring the probe and free the page.
        socket.close_from_meter();
        EXPECT_EQ(last_sent(), probe);
        EXPECT_TRUE(w.error_in_scan.visible());
        EXPECT_EQ(w.error_in_scan.text(), "DEVICE DISCONNECTED");
        EXPECT_TRUE(page_enabled());
    }
}

// However the update ends, the frame and the list are the user's again: the next pick's UPDATE
// can be pressed and starts a new update.
TEST_F(NetworkUpdate, EveryEndOfTheUpdateGivesThePageBack) {
    struct Case {
        const char* name;
        std::function<void()> end_update;
    };
    const Case cases[] = {
        {"SEARCH DEVICES while the password window shows",
         [&] {
             password_asked();
             w.Command7.click();
         }},
        {"SEARCH DEVICES while Authentication failed shows",
         [&] {
             password_asked();
             w.Form3.form3_password_ok.click();
             socket.deliver(exception_reply(16, 3));
             ASSERT_TRUE(w.Form4.form.visible());
             w.Command7.click();
         }},
        {"no reply to the state check",
         [&] {
             update_up_to_password_check();
             loop.advance(1100);
         }},
        {"no reply to the password",
         [&] {
             password_asked();
             w.Form3.form3_password_ok.click();
             loop.advance(1100);
         }},
        {"the password cannot be sent",
         [&] {
             password_asked();
             socket.fail_sends = true;
             w.Form3.form3_password_ok.click();
             socket.fail_sends = false;
         }},
        {"an exception to the state check",
         [&] {
             update_up_to_password_check();
             socket.deliver(exception_reply(3, 2));
         }},
        {"a state other than 0 and 1",
         [&] {
             update_up_to_password_check();
             socket.deliver(float_reply(2));
         }},
        {"tab 3 and back while the password window shows",
         [&] {
             password_asked();
             select_tab(tab_user_assignable_mapping);
             select_tab(tab_search_devices);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.end_update();
        EXPECT_FALSE(w.Form3.form.visible());
        EXPECT_FALSE(w.Form4.form.visible());
        EXPECT_TRUE(page_enabled());

        // Each case then proves the page works again. A new pick and UPDATE send the state check
        // after one Timer1 interval, and state 2 ends that update before the next case.
        pick_meter();
        fill_network_boxes();
        EXPECT_TRUE(page_enabled());
        EXPECT_TRUE(w.update.enabled());
        w.update.click();
        loop.advance(w.Timer1.interval());
        EXPECT_EQ(unnumbered(last_sent()), password_state_check);
        socket.deliver(float_reply(2));
        dialogs.shown.clear();
    }
}

// A tab entry ends the update: later poll ticks poll and read no Password register.
TEST_F(NetworkUpdate, LeavingTheTabEndsTheUpdate) {
    pick_meter();
    fill_network_boxes();
    w.update.click();
    select_tab(tab_read_only_3x);
    // Connecting on the read-only tab starts polling. For 2 s, 40 steps of 50 ms, every frame sent
    // is answered, and none may be the password state check.
    w.txtHost.set_text(meter_address);
    w.cmdConnect.click();
    std::size_t answered = sent_count();
    for (int step = 0; step < 40; ++step) {
        loop.advance(50);
        // answered points at the first unanswered frame, so each request gets exactly one reply.
        for (; answered < sent_count(); ++answered) {
            socket.deliver(testing::meter_reply(socket.sent[answered]));
        }
    }
    EXPECT_GT(sent_count(), 10U) << "polling runs";
    EXPECT_EQ(std::ranges::count_if(
                  socket.sent,
                  [](const Frame& sent) { return unnumbered(sent) == password_state_check; }),
              0);
}

TEST_F(NetworkUpdate, SearchDevicesEndsTheUpdate) {
    pick_meter();
    fill_network_boxes();
    w.update.click();
    // Command7 right after UPDATE, before the tick, clears the pending update. The tick then sends
    // only the probe.
    w.Command7.click();
    loop.advance(1000);
    EXPECT_EQ(last_sent(), probe) << "no Password register read";
    EXPECT_FALSE(w.setup.network_update_pending);
    EXPECT_TRUE(w.ListView2.enabled());
}

TEST_F(NetworkUpdate, TheSearchRestartDueAfterAWriteEndsWhenTheTabIsLeft) {
    update_up_to_password_check();
    socket.deliver(float_reply(1));
    socket.deliver(write_echo(0x0168, 16));
    // The echo arms Timer2 for the search restart. Leaving the tab disarms it, and nothing is sent
    // in the next second.
    ASSERT_TRUE(w.Timer2.enabled());
    select_tab(tab_read_only_3x);
    EXPECT_FALSE(w.Timer2.enabled());
    const std::size_t sent = sent_count();
    loop.advance(1000);
    EXPECT_EQ(sent_count(), sent);
}

}  // namespace
}  // namespace tarvik
