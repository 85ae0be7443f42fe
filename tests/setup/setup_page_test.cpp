/*
 * Checks tab 0, which reads or writes one setup parameter picked in Combo1 as a two-register
 * single-precision value. A read sends function 3 and a write function 16, both watched by Timer4
 * for 1300 ms; a reply is shown only if it matches the shape, address and quantity of the request
 * outstanding and the parameter still selected. On timeout or a failed send the page warns and is
 * entered again, with Combo1 back at "Select Parameter". The tests also cover the value box's key
 * filter, the prompts that stop SEND before anything is sent, and values a single cannot hold.
 * send_write picks a parameter, switches to write mode, types the value and presses SEND.
 */
#include <gtest/gtest.h>

#include "setup/setup_pages_fixture.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::bytes;
using testing::exception_reply;
using testing::float_reply;
using testing::Frame;
using testing::read_reply;
using testing::write_echo;

// Combo1 indices: 2 is register 0x0006, 3 is read at register 0x0008 below, and 29 is the password
// at 0x0046.
constexpr int system_voltage = 2;
constexpr int system_current = 3;
constexpr int password = 29;

class SetupPage : public testing::SetupPagesFixture {
  protected:
    void send_write(int index, const std::string& value) {
        setup_page_with(index);
        w.write_select.set_value(true);
        type(w.enter_4x_value, value);
        w.SEND.click();
    }
};

TEST_F(SetupPage, ReadingAParameterShowsItsValueAndSuccess) {
    setup_page_with(password);
    w.SEND.click();
    // Transaction 1, protocol 0, length 6, unit 1, function 3, start 0x0046, 2 registers.
    EXPECT_EQ(last_sent(), bytes({0, 1, 0, 0, 0, 6, 1, 3, 0, 0x46, 0, 2}));
    EXPECT_EQ(w.Timer4.interval(), 1300);
    EXPECT_TRUE(w.Timer4.enabled());

    // 0x3F800000 is IEEE 754 single 1.0, sent high byte first, and is shown as "1"; the watchdog
    // stops on it.
    socket.deliver(read_reply(3, {0x3F, 0x80, 0x00, 0x00}));
    EXPECT_EQ(w.enter_4x_value.text(), "1");
    EXPECT_EQ(w.transaction.text(), "Successful transaction");
    EXPECT_FALSE(w.Timer4.enabled());
}

TEST_F(SetupPage, ANaNReadsAsTheCodecsMarker) {
    setup_page_with(system_voltage);
    w.SEND.click();
    // A quiet NaN is shown as the marker text, not as "nan".
    socket.deliver(read_reply(3, {0x7F, 0xC0, 0x00, 0x00}));
    EXPECT_EQ(w.enter_4x_value.text(), "9999999999");
}

TEST_F(SetupPage, WritingSendsTheSingleAndTheEchoKeepsTheTypedValue) {
    send_write(system_voltage, "230");
    // Length 0x0B counts unit, function 16, start 6, quantity 2, byte count 4 and the value
    // 0x43660000, which is 230.0f.
    EXPECT_EQ(last_sent(), bytes({0, 1, 0, 0, 0, 0x0B, 1, 0x10, 0, 6, 0, 2, 4, 0x43, 0x66, 0, 0}));
    EXPECT_TRUE(w.Timer4.enabled()) << "the write is watched like the read";

    socket.deliver(write_echo(0x0006, 2));
    EXPECT_EQ(w.enter_4x_value.text(), "230");
    EXPECT_EQ(w.transaction.text(), "Successful transaction");
}

// The second SEND drops the first write with its connection and connects afresh.
TEST_F(SetupPage, AWriteSentAgainIsStillWatched) {
    send_write(system_voltage, "230");
    // The repeated SEND puts out the same frame, transaction number 1 included, and arms Timer4
    // again.
    w.SEND.click();
    ASSERT_EQ(last_sent(), bytes({0, 1, 0, 0, 0, 0x0B, 1, 0x10, 0, 6, 0, 2, 4, 0x43, 0x66, 0, 0}));
    EXPECT_TRUE(w.Timer4.enabled());

    // 1300 ms after the second SEND without a reply, the watchdog reports under the page's title.
    loop.advance(1300);
    EXPECT_EQ(
        dialogs.shown,
        (std::vector<testing::ShownWarning>{{"Read/Write (4x) Registers", "DEVICE DISCONNECTED"}}));
}

TEST_F(SetupPage, WrittenValuesGoOutAsTheNearestSingle) {
    struct Case {
        std::string typed;
        Frame value;
    };
    // 0.1 rounds to the nearest single, 0x3DCCCCCD; "1." and ".5" are accepted as 1.0 and 0.5.
    for (const Case& c :
         {Case{"0.1", bytes({0x3D, 0xCC, 0xCC, 0xCD})},
          Case{"1.5", bytes({0x3F, 0xC0, 0x00, 0x00})}, Case{"1.", bytes({0x3F, 0x80, 0x00, 0x00})},
          Case{".5", bytes({0x3F, 0x00, 0x00, 0x00})}}) {
        SCOPED_TRACE(c.typed);
        send_write(system_voltage, c.typed);
        // Offset 13 skips the 7-byte header, the function, start, quantity and byte count, leaving
        // the four value bytes.
        EXPECT_EQ(Frame(last_sent().begin() + 13, last_sent().end()), c.value);
        // Each write is echoed before the next loop pass sends another.
        socket.deliver(write_echo(0x0006, 2));
    }
}

TEST_F(SetupPage, SendStopsWithItsPromptAndSendsNothing) {
    struct Case {
        const char* name;
        std::string address;
        int index;
        bool write;
        std::string prompt;
    };
    for (const Case& c :
         {Case{"malformed address", "10.0.0", 2, false, "INVALID IPADDRESS"},
          Case{"no parameter", "192.168.1.10", -1, false, "Select parameter Before Send"},
          Case{"no value to write", "192.168.1.10", 2, true, "Before Send Enter 4x Value"}}) {
        SCOPED_TRACE(c.name);
        // Leaving for tab 1 and coming back resets the page before each case.
        select_tab(tab_read_only_3x);
        select_tab(tab_read_write_4x);
        w.txtHost.set_text(c.address);
        if (c.index >= 0) w.Combo1.set_list_index(c.index);
        w.write_select.set_value(c.write);
        w.read_select.set_value(!c.write);
        const std::size_t sent = sent_count();
        // SEND must be enabled, so the prompt comes from the click's own checks, not from a greyed
        // button.
        ASSERT_TRUE(w.SEND.enabled());
        w.SEND.click();
        EXPECT_EQ(w.transaction.text(), c.prompt);
        EXPECT_EQ(sent_count(), sent);
        EXPECT_FALSE(w.Timer4.enabled()) << "no watchdog runs without a request";
    }
}

TEST_F(SetupPage, TheValueBoxTakesDigitsAndPointsInWriteModeOnly) {
    setup_page_with(system_voltage);
    w.write_select.set_value(true);
    // Each refused key returns 0 and puts the numeric-only prompt in the status line.
    for (const char refused : {'-', 'a', ',', 'e', ' '}) {
        w.transaction.set_text("");
        EXPECT_EQ(w.enter_4x_value.key_press(refused), 0) << refused;
        EXPECT_EQ(w.transaction.text(), "enter value in numeric only (0 to 9)");
    }
    EXPECT_EQ(w.enter_4x_value.key_press('.'), '.');
    // Key 8, backspace, passes the filter like '.' and the digits.
    EXPECT_EQ(w.enter_4x_value.key_press(8), 8);
    EXPECT_EQ(w.enter_4x_value.key_press('7'), '7');
    EXPECT_EQ(w.transaction.text(), "") << "a digit clears the prompt";

    // Read mode locks the value box and unticks write mode.
    w.read_select.set_value(true);
    EXPECT_TRUE(w.enter_4x_value.locked());
    EXPECT_FALSE(w.write_select.value());
}

TEST_F(SetupPage, AValueSinglePrecisionCannotHoldSendsNothing) {
    // Two points, a lone point and a number beyond single range each stop SEND with some prompt
    // and no watchdog.
    for (const std::string value : {"1.2.3", ".", "99999999999999999999999999999999999999999"}) {
        SCOPED_TRACE(value);
        const std::size_t sent = sent_count();
        send_write(system_voltage, value);
        EXPECT_EQ(sent_count(), sent);
        EXPECT_FALSE(w.transaction.text().empty());
        EXPECT_FALSE(w.Timer4.enabled());
    }
}

TEST_F(SetupPage, AnExceptionReplyShowsItsTextAndLeavesTheValueBox) {
    setup_page_with(system_voltage);
    w.SEND.click();
    // The first read fills 230; the exception to the second read must leave that value in place.
    socket.deliver(float_reply(230));
    w.SEND.click();
    socket.deliver(exception_reply(3, 2));
    EXPECT_EQ(w.transaction.text(), "Exception : 02 Illegal Data Address");
    EXPECT_EQ(w.enter_4x_value.text(), "230");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(SetupPage, WriteModeChosenDuringAReadLeavesTheValueBoxEmpty) {
    setup_page_with(system_voltage);
    w.SEND.click();
    // Switching to write mode during the read keeps the box empty for typing, though the read is
    // still reported a success.
    w.write_select.set_value(true);
    socket.deliver(float_reply(230));
    EXPECT_EQ(w.enter_4x_value.text(), "");
    EXPECT_EQ(w.transaction.text(), "Successful transaction");
}

// The value read belongs to the parameter it was read for: it never shows under another one.
TEST_F(SetupPage, AReadStillAwaitedWhenAnotherParameterIsChosenShowsNothingUnderIt) {
    setup_page_with(system_voltage);
    w.SEND.click();
    const Frame voltage_read = last_sent();

    w.Combo1.set_list_index(system_current);
    // The reply is built for the voltage read but arrives after Combo1 moved to index 3, so it
    // shows nothing under it.
    socket.deliver(testing::answering(voltage_read, float_reply(230)));

    EXPECT_EQ(w.enter_4x_value.text(), "");
    EXPECT_NE(w.transaction.text(), "Successful transaction");
    w.SEND.click();
    // Compared through unnumbered, with zeros expected in the transaction bytes; the read of index
    // 3 starts at register 8.
    EXPECT_EQ(testing::unnumbered(last_sent()), bytes({0, 0, 0, 0, 0, 6, 1, 3, 0, 8, 0, 2}));
    socket.deliver(testing::answering(last_sent(), float_reply(5)));
    EXPECT_EQ(w.enter_4x_value.text(), "5");
    EXPECT_EQ(w.transaction.text(), "Successful transaction");
}

TEST_F(SetupPage, NoReplyInTimeReportsAndEntersThePageAgainAndTheLateReplyIsDropped) {
    setup_page_with(password);
    w.SEND.click();
    // Counted before the timeout, so a rise shows the timeout closed the connection.
    const int closes = socket.closes;
    loop.advance(1300);

    EXPECT_EQ(
        dialogs.shown,
        (std::vector<testing::ShownWarning>{{"Read/Write (4x) Registers", "DEVICE DISCONNECTED"}}));
    EXPECT_EQ(w.enter_4x_value.text(), "");
    EXPECT_EQ(w.Combo1.text(), "Select Parameter");
    EXPECT_EQ(w.Combo1.list_index(), -1);
    EXPECT_GT(socket.closes, closes) << "the late reply goes with the old connection";

    // This late reply arrives after the connection closed and fills nothing.
    socket.deliver(float_reply(1));
    EXPECT_EQ(w.enter_4x_value.text(), "");
    EXPECT_NE(w.transaction.text(), "Successful transaction");
}

// The reply must have the shape of the request outstanding: a read's byte count, a write's echo.
TEST_F(SetupPage, AReplyThatDoesNotAnswerTheRequestIsNeverShownAsAResult) {
    struct Case {
        const char* name;
        bool write;
        Frame reply;
    };
    // A two-register read wants byte count 4 and an echo of address 6 and quantity 2; each case
    // breaks one of these and gets one warning.
    for (const Case& c : {Case{"byte count 8 for a two-register read", false,
                               read_reply(3, {0x43, 0x66, 0, 0, 0x43, 0x66, 0, 0})},
                          Case{"an echo to a read", false, write_echo(0x0006, 2)},
                          Case{"the echo of another address", true, write_echo(0x0008, 2)},
                          Case{"the echo of another quantity", true, write_echo(0x0006, 4)},
                          Case{"a read reply to a write", true, float_reply(230)}}) {
        SCOPED_TRACE(c.name);
        dialogs.shown.clear();
        if (c.write) {
            send_write(system_voltage, "7");
        } else {
            setup_page_with(system_voltage);
            w.SEND.click();
        }
        socket.deliver(c.reply);
        EXPECT_NE(w.transaction.text(), "Successful transaction");
        EXPECT_EQ(w.enter_4x_value.text(), "");
        EXPECT_EQ(warning_texts(), std::vector<std::string>{"INVALID REPLY FROM DEVICE"});
    }
}

// The assignment-word read of the mapping page left pending must not go out in SEND's place.
TEST_F(SetupPage, SendSendsThisPagesRequestWhateverAnotherPageLeftPending) {
    setup_page_with(password);
    // A pending assignment-word read set by the mapping page must not replace the password read.
    w.mapping.uar_read_pending = true;
    w.SEND.click();
    EXPECT_EQ(last_sent(), bytes({0, 1, 0, 0, 0, 6, 1, 3, 0, 0x46, 0, 2}));
}

TEST_F(SetupPage, ASendThatFailsIsReportedAndThePageEnteredAgain) {
    setup_page_with(system_voltage);
    // With sends failing, SEND warns, resets Combo1 and arms no watchdog.
    socket.fail_sends = true;
    w.SEND.click();
    EXPECT_EQ(warning_texts(), std::vector<std::string>{"DEVICE DISCONNECTED"});
    EXPECT_EQ(w.Combo1.text(), "Select Parameter");
    EXPECT_FALSE(w.Timer4.enabled());
}

}  // namespace
}  // namespace tarvik
