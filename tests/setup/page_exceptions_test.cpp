/*
 * Checks how every request of tabs 0 and 2 shows a Modbus exception reply, whether as text in the
 * status line or in one message box. PageRequests holds one member function per request, each
 * bringing the window to the point where that request has just been sent. PageRequest pairs that
 * function with the function code the exception reply must carry and the place the text is
 * expected. PageExceptions runs the chosen function, clears what was shown so far, delivers the
 * exception and returns the text the page showed. Two further tests cover exception codes 4 and 3
 * to the password write.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/setup_pages_fixture.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::exception_reply;
using testing::float_reply;

// Index of the parameter in Combo1's list; the catalogue puts index 2 at register 0x0006.
constexpr int system_voltage = 2;

// Each request of tabs 0 and 2, brought out as the user does.
class PageRequests : public testing::SetupPagesFixture {
  public:
    // Ends with a function 3 read of the parameter in flight, sent by SEND in whatever mode
    // setup_page_with leaves selected.
    void setup_read() {
        setup_page_with(system_voltage);
        w.SEND.click();
    }
    // Ends with a function 16 write of 230 in flight; typing goes through the value box's key
    // filter.
    void setup_write() {
        setup_page_with(system_voltage);
        w.write_select.set_value(true);
        type(w.enter_4x_value, "230");
        w.SEND.click();
    }
    // Ends with the poll tick's check sent, which the parameter table treats as a function 3 read.
    void password_state_read() { update_up_to_password_check(); }
    // The check is answered with 0, which brings up the password form; entering 1234 and OK sends
    // the function 16 write.
    void password_write() {
        update_up_to_password_check();
        socket.deliver(float_reply(0));
        type(w.Form3.form3_password, "1234");
        w.Form3.form3_password_ok.click();
    }
    void network_block_read() { pick_meter(); }
    // The check is answered with 1 instead of 0, and the request that follows is the function 16
    // write listed in the table.
    void network_block_write() {
        update_up_to_password_check();
        socket.deliver(float_reply(1));
    }
};

// Where a page shows the exceptions of its requests.
enum class Shown { status_box, message_box };

// One parameter of the suite: the test-name suffix, the member that sends the request, the
// function code the exception reply echoes, and where the page is expected to show the text.
struct PageRequest {
    const char* name;
    void (PageRequests::*send)();
    std::uint8_t function;
    Shown shown;
};

// Lets googletest print a parameter by its name rather than by its raw bytes.
void PrintTo(const PageRequest& request, std::ostream* out) {
    *out << request.name;
}

class PageExceptions : public PageRequests, public ::testing::WithParamInterface<PageRequest> {
  protected:
    // The page's request answered with exception `code`: the text the page shows for it.
    std::string shown_for(std::uint8_t code) {
        (this->*GetParam().send)();
        // Cleared only after the request is sent, so boxes and status text left by getting there
        // are not mistaken for the exception's text.
        dialogs.shown.clear();
        w.transaction.set_text("");
        socket.deliver(exception_reply(GetParam().function, code));
        // Status-box pages must raise no message box at all; their text is read from the
        // transaction line.
        if (GetParam().shown == Shown::status_box) {
            EXPECT_TRUE(dialogs.shown.empty());
            return w.transaction.text();
        }
        // Exactly one box is required; on any other count the test fails and the empty string
        // makes the caller's comparison fail as well.
        if (dialogs.shown.size() != 1U) {
            ADD_FAILURE() << dialogs.shown.size() << " message boxes";
            return "";
        }
        EXPECT_EQ(dialogs.shown[0].caption, "Exception");
        return dialogs.shown[0].text;
    }
};

TEST_P(PageExceptions, ACodeWithoutANameIsShownByItsNumber) {
    // Code 0x0B has no name, so only its two hex digits follow the prefix.
    EXPECT_EQ(shown_for(0x0B), "Exception : 0B");
}

TEST_P(PageExceptions, ANamedCodeKeepsItsText) {
    // Code 1 is shown with its number and its name.
    EXPECT_EQ(shown_for(0x01), "Exception : 01 Illegal Function");
}

// Six requests times two tests give twelve cases, each named after its PageRequest by the lambda.
INSTANTIATE_TEST_SUITE_P(
    Requests, PageExceptions,
    ::testing::Values(
        PageRequest{"SetupRead", &PageRequests::setup_read, 3, Shown::status_box},
        PageRequest{"SetupWrite", &PageRequests::setup_write, 16, Shown::status_box},
        PageRequest{"PasswordStateRead", &PageRequests::password_state_read, 3, Shown::message_box},
        PageRequest{"PasswordWrite", &PageRequests::password_write, 16, Shown::message_box},
        PageRequest{"NetworkBlockRead", &PageRequests::network_block_read, 3, Shown::message_box},
        PageRequest{"NetworkBlockWrite", &PageRequests::network_block_write, 16,
                    Shown::message_box}),
    [](const auto& test) { return std::string(test.param.name); });

class PasswordWriteExceptions : public PageRequests {};

// Exception 4 to the password write shows one box whose expected text ends in a space, hides
// Form4, clears the network password check and enables the network window again.
TEST_F(PasswordWriteExceptions, AFailingMeterEndsTheUpdateInsteadOfAskingThePasswordAgain) {
    password_write();
    dialogs.shown.clear();
    socket.deliver(exception_reply(16, 4));
    EXPECT_EQ(dialogs.shown, (std::vector<testing::ShownWarning>{
                                 {"Exception", "Exception : 04 Slave Device Failure "}}));
    EXPECT_FALSE(w.Form4.form.visible());
    EXPECT_FALSE(w.setup.password_check_network);
    EXPECT_TRUE(w.network_parameter_window.enabled());
}

// Exception 3 raises no box and leaves Form4 showing.
TEST_F(PasswordWriteExceptions, ARefusedPasswordIsStillOnlyAuthenticationFailed) {
    password_write();
    dialogs.shown.clear();
    socket.deliver(exception_reply(16, 3));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(w.Form4.form.visible());
}

}  // namespace
}  // namespace tarvik
