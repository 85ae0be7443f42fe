#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "assignable/mapping_rows.h"
#include "qt_window_fixture.h"
#include "support/meter_sim_process.h"
#include "support/private_network.h"
#include "window_in_namespace.h"

namespace tarvik {
namespace {

using namespace std::chrono_literals;
using testing::run_events_until;
using testing::WindowInNamespace;

constexpr int system_current = 3;
// The link comes back soon after the failure is said, while the kernel would still be sending
// the lost frame again ...
constexpr auto link_back_after_failure = 700ms;
// ... and it would have done so by now: its waits between tries double from 200 ms, and the
// first try after the link is back comes within 1.6 s.
constexpr auto time_for_a_late_frame = 3500ms;

// The meter, a one-client meter as the real one, on the far side of a cable that is unplugged
// while a write goes out.
class MeterBeyondACable {
  public:
    explicit MeterBeyondACable(AddressLookup lookup = AddressLookup::fixed) : far_(lookup) {
        far_.run_inside([this] {
            meter_.emplace(std::vector<std::string>{"--bind", FarNetwork::far_address,
                                                    "--no-discovery", "--clients", "1"});
        });
        window_.emplace(meter_->port());
        w().txtHost.set_text(FarNetwork::far_address);
    }

    MainWindow& w() { return window_->w; }
    void drop_frames() const { far_.drop_frames(); }
    void take_frames() const { far_.take_frames(); }

    // Presses, and says what the page then showed: `outcome` once it holds, or the message box.
    std::string press(const std::function<void()>& press,
                      const std::function<std::optional<std::string>()>& outcome) {
        window_->dialogs.shown.clear();
        press();
        std::optional<std::string> seen;
        run_events_until(
            [&] {
                seen = outcome();
                if (!seen && !window_->dialogs.shown.empty()) {
                    seen = window_->dialogs.shown.front().caption + ": " +
                           window_->dialogs.shown.front().text;
                }
                return seen.has_value();
            },
            5s);
        return seen.value_or("nothing said");
    }

    // The press goes out with the cable unplugged; once it is said to have failed, the cable is
    // plugged in again and the late frame, if any, given time to arrive.
    std::string press_while_unplugged(const std::function<void()>& press_it,
                                      const std::function<std::optional<std::string>()>& outcome) {
        far_.unplug();
        const std::string seen = press(press_it, outcome);
        run_events_until([] { return false; }, link_back_after_failure);
        far_.plug();
        run_events_until([] { return false; }, time_for_a_late_frame);
        return seen;
    }

    // The near ports of the connections the meter's end holds open, served or waiting to be.
    std::vector<int> client_ports_the_meter_holds() const {
        std::vector<int> ports;
        far_.run_inside([&] {
            std::ifstream table("/proc/thread-self/net/tcp");
            std::string line;
            std::getline(table, line);
            while (std::getline(table, line)) {
                std::istringstream fields(line);
                std::string slot;
                std::string local;
                std::string remote;
                std::string state;
                fields >> slot >> local >> remote >> state;
                const int local_port = std::stoi(local.substr(local.find(':') + 1), nullptr, 16);
                if (state == established && local_port == meter_->port()) {
                    ports.push_back(std::stoi(remote.substr(remote.find(':') + 1), nullptr, 16));
                }
            }
        });
        return ports;
    }

  private:
    static constexpr const char* established = "01";

    FarNetwork far_;
    std::optional<MeterSimProcess> meter_;
    std::optional<WindowInNamespace> window_;
};

// Tab 0's presses on one parameter. A failure enters the page again, which leaves no parameter
// chosen.
std::function<void()> tab0_write(MainWindow& w, const char* value) {
    return [&w, value] {
        w.Combo1.set_list_index(system_current);
        w.write_select.set_value(true);
        w.enter_4x_value.set_text(value);
        w.SEND.click();
    };
}

std::function<void()> tab0_read(MainWindow& w) {
    return [&w] {
        w.Combo1.set_list_index(system_current);
        w.read_select.set_value(true);
        w.enter_4x_value.set_text("");
        w.SEND.click();
    };
}

// The value read, or the success of a write.
std::function<std::optional<std::string>()> tab0_result(MainWindow& w) {
    return [&w]() -> std::optional<std::string> {
        if (w.transaction.text() != "Successful transaction") return std::nullopt;
        return w.read_select.value() ? w.enter_4x_value.text() : w.transaction.text();
    };
}

std::string tab0_write_given_up_while_unplugged() {
    MeterBeyondACable cable;
    MainWindow& w = cable.w();
    w.SSTab1.set_tab(tab_read_write_4x);
    const auto write = [&w](const char* value) { return tab0_write(w, value); };
    const auto read = tab0_read(w);
    const auto result = tab0_result(w);

    std::string seen = "write 5: " + cable.press(write("5"), result) + "\n";
    seen += "write 111 unplugged: " + cable.press_while_unplugged(write("111"), result) + "\n";
    seen += "read: " + cable.press(read, result) + "\n";
    seen += "write 222: " + cable.press(write("222"), result) + "\n";
    return seen + "read: " + cable.press(read, result);
}

// Another program holds the local port of the connection the program resets while the meter
// cannot hear it, so the next press connects from another port and waits behind the connection
// the meter still serves. Once the port is free, the meter is served again.
std::string tab0_while_another_program_holds_the_reset_connections_port() {
    MeterBeyondACable cable;
    MainWindow& w = cable.w();
    w.SSTab1.set_tab(tab_read_write_4x);
    const auto read = tab0_read(w);
    const auto result = tab0_result(w);

    std::string seen = "read: " + cable.press(read, result) + "\n";
    const std::vector<int> served = cable.client_ports_the_meter_holds();
    if (served.size() != 1) return seen + "the meter holds " + std::to_string(served.size());
    // On another address of this computer, the port can be taken while our connection has it.
    QTcpServer other_program;
    if (!other_program.listen(QHostAddress::LocalHost, static_cast<quint16>(served.front()))) {
        return seen + "the port could not be taken";
    }
    seen += "read unplugged: " + cable.press_while_unplugged(read, result) + "\n";
    const std::vector<int> held = cable.client_ports_the_meter_holds();
    const bool still_held = std::ranges::find(held, served.front()) != held.end();
    seen += std::string("the meter still holds the reset connection: ") +
            (still_held ? "yes" : "no") + "\n";
    for (int press = 0; press < 2; ++press) {
        seen += "read, its port taken: " + cable.press(read, result) + "\n";
    }
    other_program.close();
    for (int press = 0; press < 3; ++press) {
        seen += "read, its port free: " + cable.press(read, result) + "\n";
    }
    return seen;
}

std::string tab3_write_given_up_while_unplugged() {
    MeterBeyondACable cable;
    MainWindow& w = cable.w();
    w.SSTab1.set_tab(tab_user_assignable_mapping);
    // Assigns catalogue entries `first` and `first` + 1 to the first two registers.
    const auto write = [&w](int first) {
        return [&w, first] {
            row_check_box(w, 1).set_value(1);
            row_selector(w, 1).set_list_index(first);
            row_check_box(w, 2).set_value(1);
            row_selector(w, 2).set_list_index(first + 1);
            w.write.click();
        };
    };
    const auto written = [&w]() -> std::optional<std::string> {
        if (row_check_box(w, 1).value() != 0) return std::nullopt;
        return "confirmed";
    };
    const auto read = [&w] {
        row_selector(w, 1).set_list_index(-1);
        w.read.click();
    };
    const auto first_register = [&w]() -> std::optional<std::string> {
        if (row_selector(w, 1).list_index() == -1) return std::nullopt;
        return row_selector(w, 1).text();
    };

    std::string seen = "write: " + cable.press(write(3), written) + "\n";
    seen += "write unplugged: " + cable.press_while_unplugged(write(10), written) + "\n";
    seen += "read: " + cable.press(read, first_register) + "\n";
    seen += "write: " + cable.press(write(19), written) + "\n";
    return seen + "read: " + cable.press(read, first_register);
}

// A tab 0 write whose page connected ahead of it while the cable was out, the meter's address not
// yet looked up; the write is pressed once the cable is back, or while it is still out. Says what
// the page showed and how many connects the press made of its own.
std::string tab0_write_on_a_connect_made_during_an_outage(bool link_back_at_press) {
    MeterBeyondACable cable(AddressLookup::ordinary);
    MainWindow& w = cable.w();
    cable.drop_frames();
    w.SSTab1.set_tab(tab_read_write_4x);
    w.Combo1.set_list_index(system_current);
    w.write_select.set_value(true);
    w.enter_4x_value.set_text("7");
    // The lookup gives up 3 s after the connect began: the cable comes back just before.
    run_events_until([] { return false; }, link_back_at_press ? 2700ms : 1000ms);
    if (link_back_at_press) {
        cable.take_frames();
        run_events_until([] { return false; }, 300ms);
    }
    const long connects = tcp_connects_made();
    const std::string seen = cable.press([&w] { w.SEND.click(); },
                                         [&w]() -> std::optional<std::string> {
                                             if (w.transaction.text().empty()) return std::nullopt;
                                             return w.transaction.text();
                                         });
    const long own_connects = tcp_connects_made() - connects;
    if (!link_back_at_press) cable.take_frames();
    return seen + " (connects of its own: " + std::to_string(own_connects) + ")";
}

void expect_run(const std::function<std::string()>& body, const std::string& expected) {
    const auto run = run_in_private_network(body);
    if (run.refused) GTEST_SKIP() << "no private network with a second namespace: " << *run.refused;
    ASSERT_TRUE(run.succeeded) << run.output;
    EXPECT_EQ(run.output, expected);
}

// The kernel keeps a frame the link lost and sends it again once the link is back: a write the
// page gave up on would be applied then, over whatever was written meanwhile. The page cannot
// know whether the frame was lost before the meter or only its answer after it, so it says the
// meter may still apply the write.
TEST(LostLinkAgainstSimulator, ATab0WriteGivenUpIsNotSentAgainOnceTheLinkIsBack) {
    expect_run(tab0_write_given_up_while_unplugged,
               "write 5: Successful transaction\n"
               "write 111 unplugged: Read/Write (4x) Registers: DEVICE DISCONNECTED\n\n"
               "The value was sent, but the meter did not confirm it: the meter may still apply "
               "it. Read it back (SEND with \"Read 4x data\") to see what the meter holds.\n"
               "read: 5\n"
               "write 222: Successful transaction\n"
               "read: 222");
}

// A one-client meter keeps serving the connection it still holds and leaves every other waiting,
// until a connection from the same port clears it: the first press once the port is free does.
TEST(LostLinkAgainstSimulator, AOneClientMeterIsServedAgainOnceTheResetConnectionsPortIsFree) {
    expect_run(tab0_while_another_program_holds_the_reset_connections_port,
               "read: 0\n"
               "read unplugged: Read/Write (4x) Registers: DEVICE DISCONNECTED\n"
               "the meter still holds the reset connection: yes\n"
               "read, its port taken: Read/Write (4x) Registers: DEVICE DISCONNECTED\n"
               "read, its port taken: Read/Write (4x) Registers: DEVICE DISCONNECTED\n"
               "read, its port free: 0\n"
               "read, its port free: 0\n"
               "read, its port free: 0\n");
}

TEST(LostLinkAgainstSimulator, ATab3WriteGivenUpIsNotSentAgainOnceTheLinkIsBack) {
    expect_run(tab3_write_given_up_while_unplugged,
               "write: confirmed\n"
               "write unplugged: User Assignable Registers: DEVICE DISCONNECTED\n\n"
               "The assignments were sent, but the meter did not confirm them: the meter may "
               "still apply them. Press READ to see what the meter holds.\n"
               "read: Current 1 - 0x0006\n"
               "write: confirmed\n"
               "read: Phase Angle 2 - 0x0026");
}

// Said while the cable is still out, on the connect made ahead: the press makes none of its own.
TEST(LostLinkAgainstSimulator, ATab0PressWhileTheLinkIsDownFailsInTheUsualTime) {
    expect_run([] { return tab0_write_on_a_connect_made_during_an_outage(false); },
               "Read/Write (4x) Registers: DEVICE DISCONNECTED (connects of its own: 0)");
}

// The connect made ahead fails after the cable is back: the press goes through on its own.
TEST(LostLinkAgainstSimulator, ATab0PressOnceTheLinkIsBackGoesThroughTheFirstTime) {
    expect_run([] { return tab0_write_on_a_connect_made_during_an_outage(true); },
               "Successful transaction (connects of its own: 1)");
}

}  // namespace
}  // namespace tarvik
