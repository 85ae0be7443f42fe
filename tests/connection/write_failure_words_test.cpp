/*
 * Enters tab 0 or tab 3 with a meter address, presses a write or a read, then makes the request
 * end without an answer in one of seven ways, and checks the single warning box each ending shows.
 * Each run follows one order: bring the connection made ahead up when the ending needs it, arm
 * send failures, press, confirm the press's frame was recorded, then drive the ending on the fake
 * socket and fake loop. Writes whose frame went out to a live or late connection expect the
 * failure words plus a note that the meter may still apply them. Writes that never went out, and
 * reads, expect the failure words alone. Every ending must leave no request outstanding.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "assignable/mapping_rows.h"
#include "support/modbus_replies.h"
#include "support/window_fixture.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::ShownWarning;

constexpr const char* meter_address = "192.168.1.10";
// Combo1 index both tab 0 presses pick, so the tab 0 read and write target the same parameter.
constexpr int system_current = 3;

constexpr const char* tab0_caption = "Read/Write (4x) Registers";
constexpr const char* tab3_caption = "User Assignable Registers";
// Appended only where a tab 0 write's frame reached a connection that was or came up; the other
// tab 0 cases expect the failure words alone.
constexpr const char* tab0_write_may_apply =
    "\n\nThe value was sent, but the meter did not confirm it: the meter may still apply it. "
    "Read it back (SEND with \"Read 4x data\") to see what the meter holds.";
constexpr const char* tab3_write_may_apply =
    "\n\nThe assignments were sent, but the meter did not confirm them: the meter may still "
    "apply them. Press READ to see what the meter holds.";

// Which button the test presses, and on which page.
enum class Press { tab0_write, tab3_write, tab0_read, tab3_read };

// How the press's request comes to nothing.
enum class End {
    // It went out on the connection the page made ahead, which was up.
    silence_on_a_connection_up,
    // A reply arrives, but it is not the answer to the press's request.
    invalid_reply,
    meter_closes_the_connection,
    // It waited for the page's connect, which came up and took it.
    silence_once_the_connect_came_up,
    // It never went out.
    connect_never_up_before_the_give_up,
    every_connect_refused,
    send_fails,
};

// One row of the table: `shown` is the one warning, caption and text, the case expects.
struct Case {
    const char* name;
    Press press;
    End end;
    ShownWarning shown;
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const Case& test_case, std::ostream* out) {
    *out << test_case.name;
}

class WriteFailureWords : public testing::WindowFixture,
                          public ::testing::WithParamInterface<Case> {
  protected:
    // Tab 0 reads and writes both go through SEND; the tab 3 presses use their own buttons.
    static bool on_tab0(Press press) {
        return press == Press::tab0_write || press == Press::tab0_read;
    }

    // The host is set before the tab switch because entering the page is what starts the connect
    // made ahead.
    void enter_page(Press press) {
        w.txtHost.set_text(meter_address);
        w.SSTab1.set_tab(on_tab0(press) ? tab_read_write_4x : tab_user_assignable_mapping);
    }

    void press(Press press) {
        switch (press) {
            case Press::tab0_write:
                w.Combo1.set_list_index(system_current);
                w.write_select.set_value(true);
                w.enter_4x_value.set_text("403");
                w.SEND.click();
                break;
            case Press::tab0_read:
                w.Combo1.set_list_index(system_current);
                w.read_select.set_value(true);
                w.SEND.click();
                break;
            case Press::tab3_write:
                // Ticks rows 1 and 2 and gives them catalogue entries 3 and 4, so the write
                // carries two assignments.
                for (const auto& [row, entry] : {std::pair{1, 3}, std::pair{2, 4}}) {
                    row_check_box(w, row).set_value(1);
                    row_selector(w, row).set_list_index(entry);
                }
                w.write.click();
                break;
            case Press::tab3_read:
                w.read.click();
                break;
        }
    }

    // Answers the request awaited with the echo of a write to another register.
    void answer_another_write() {
        // The reply is built against the last frame sent, the press's own, so it arrives as the
        // awaited answer yet does not match it.
        socket.deliver(testing::answering(socket.sent.back(),
                                          testing::modbus_frame({0x10, 0x7F, 0x00, 0x00, 0x01})));
    }
};

TEST_P(WriteFailureWords, SayWhetherTheMeterMayStillApplyTheWrite) {
    const Case& c = GetParam();
    enter_page(c.press);
    // Only these three endings press on a connection already up; the rest press while the page's
    // connect is still pending.
    const bool up_before_the_press = c.end == End::silence_on_a_connection_up ||
                                     c.end == End::invalid_reply ||
                                     c.end == End::meter_closes_the_connection;
    if (up_before_the_press) socket.accept_connection();
    // Armed before the press so that the press's own send is the one that fails.
    socket.fail_sends = c.end == End::send_fails;
    // Counting from here leaves out anything sent while the page was entered.
    const std::size_t sent = socket.sent.size();
    // Cleared so that only warnings raised by the press are compared.
    dialogs.shown.clear();
    press(c.press);
    // Only a failing send leaves the count unchanged; every other ending expects exactly one frame
    // recorded by the press.
    ASSERT_EQ(socket.sent.size(), sent + (c.end == End::send_fails ? 0 : 1)) << "the press's frame";

    switch (c.end) {
        case End::silence_on_a_connection_up:
        case End::connect_never_up_before_the_give_up:
            // Advances the fake loop 1300 ms; the expectations below require the page to have
            // given up and warned by then.
            loop.advance(1300);
            break;
        case End::silence_once_the_connect_came_up:
            // The connection comes up only after the press, so the held frame goes out now and is
            // then left unanswered.
            socket.accept_connection();
            loop.advance(1300);
            break;
        case End::invalid_reply:
            answer_another_write();
            break;
        case End::meter_closes_the_connection:
            socket.close_from_meter();
            break;
        case End::every_connect_refused:
            // The connect made ahead fails, then the one the press makes of its own.
            for (int refused = 0; refused < 3 && w.transport.outstanding.kind != RequestKind::none;
                 ++refused) {
                socket.refuse_connection();
            }
            break;
        case End::send_fails:
            // The failure is already raised inside the press, so there is nothing left to drive.
            break;
    }

    // Exactly one warning with the expected caption and text; none missing and none extra.
    EXPECT_EQ(dialogs.shown, std::vector<ShownWarning>{c.shown});
    // Whatever the ending, the transport must be left free for the next press.
    EXPECT_EQ(w.transport.outstanding.kind, RequestKind::none);
}

// The disconnect wording with the write note, shared by the cases where a write went out on a live
// or late connection.
const std::string tab0_disconnected_may = std::string("DEVICE DISCONNECTED") + tab0_write_may_apply;
const std::string tab3_disconnected_may = std::string("DEVICE DISCONNECTED") + tab3_write_may_apply;

// The last argument names each instance after its Case, so reports read as, for example,
// Ends/WriteFailureWords.SayWhetherTheMeterMayStillApplyTheWrite/Tab0WriteAnsweredInvalidly.
INSTANTIATE_TEST_SUITE_P(
    Ends, WriteFailureWords,
    ::testing::Values(
        Case{"Tab0WriteUnansweredOnAConnectionUp",
             Press::tab0_write,
             End::silence_on_a_connection_up,
             {tab0_caption, tab0_disconnected_may}},
        Case{"Tab0WriteHeldUntilTheConnectCameUpThenUnanswered",
             Press::tab0_write,
             End::silence_once_the_connect_came_up,
             {tab0_caption, tab0_disconnected_may}},
        Case{"Tab0WriteAnsweredInvalidly",
             Press::tab0_write,
             End::invalid_reply,
             {tab0_caption, std::string("INVALID REPLY FROM DEVICE") + tab0_write_may_apply}},
        Case{"Tab0WriteWhoseConnectionTheMeterCloses",
             Press::tab0_write,
             End::meter_closes_the_connection,
             {tab0_caption, tab0_disconnected_may}},
        Case{"Tab0WriteWhoseConnectNeverCameUp",
             Press::tab0_write,
             End::connect_never_up_before_the_give_up,
             {tab0_caption, "DEVICE DISCONNECTED"}},
        Case{"Tab0WriteWhoseConnectIsRefused",
             Press::tab0_write,
             End::every_connect_refused,
             {tab0_caption, "DEVICE DISCONNECTED"}},
        Case{"Tab0WriteWhoseSendFails",
             Press::tab0_write,
             End::send_fails,
             {tab0_caption, "DEVICE DISCONNECTED"}},
        Case{"Tab3WriteUnansweredOnAConnectionUp",
             Press::tab3_write,
             End::silence_on_a_connection_up,
             {tab3_caption, tab3_disconnected_may}},
        Case{"Tab3WriteHeldUntilTheConnectCameUpThenUnanswered",
             Press::tab3_write,
             End::silence_once_the_connect_came_up,
             {tab3_caption, tab3_disconnected_may}},
        Case{"Tab3WriteAnsweredInvalidly",
             Press::tab3_write,
             End::invalid_reply,
             {tab3_caption, std::string("INVALID REPLY FROM DEVICE") + tab3_write_may_apply}},
        Case{"Tab3WriteWhoseConnectionTheMeterCloses",
             Press::tab3_write,
             End::meter_closes_the_connection,
             {tab3_caption, tab3_disconnected_may}},
        Case{"Tab3WriteWhoseConnectNeverCameUp",
             Press::tab3_write,
             End::connect_never_up_before_the_give_up,
             {tab3_caption, "DEVICE DISCONNECTED"}},
        Case{"Tab3WriteWhoseConnectIsRefused",
             Press::tab3_write,
             End::every_connect_refused,
             {tab3_caption, "DEVICE DISCONNECTED"}},
        Case{"Tab3WriteWhoseSendFails",
             Press::tab3_write,
             End::send_fails,
             {tab3_caption, "DEVICE DISCONNECTED"}},
        Case{"Tab0ReadUnansweredOnAConnectionUp",
             Press::tab0_read,
             End::silence_on_a_connection_up,
             {tab0_caption, "DEVICE DISCONNECTED"}},
        Case{"Tab0ReadAnsweredInvalidly",
             Press::tab0_read,
             End::invalid_reply,
             {tab0_caption, "INVALID REPLY FROM DEVICE"}},
        Case{"Tab3ReadUnansweredOnAConnectionUp",
             Press::tab3_read,
             End::silence_on_a_connection_up,
             {tab0_caption, "DEVICE DISCONNECTED"}},
        Case{"Tab3ReadWhoseConnectionTheMeterCloses",
             Press::tab3_read,
             End::meter_closes_the_connection,
             {tab0_caption, "DEVICE DISCONNECTED"}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tarvik
