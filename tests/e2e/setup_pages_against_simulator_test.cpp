#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "qt_window_fixture.h"
#include "support/meter_sim_process.h"
#include "window_in_namespace.h"

namespace tarvik {
namespace {

using namespace std::chrono_literals;
using testing::run_events_until;

class SetupPageAgainstSimulator : public testing::QtWindowFixture {};

TEST_F(SetupPageAgainstSimulator, WritesAParameterAndReadsItBack) {
    MeterSimProcess meter;
    w.SSTab1.set_tab(tab_read_write_4x);
    w.txtPort.set_text(std::to_string(meter.port()));
    w.txtHost.set_text("127.0.0.1");
    w.Combo1.set_list_index(2);
    w.write_select.set_value(true);
    w.enter_4x_value.set_text("230");
    w.SEND.click();
    ASSERT_TRUE(
        run_events_until([&] { return w.transaction.text() == "Successful transaction"; }, 5s))
        << w.transaction.text();

    w.read_select.set_value(true);
    w.SEND.click();
    ASSERT_TRUE(run_events_until([&] { return !w.enter_4x_value.text().empty(); }, 5s))
        << w.transaction.text();
    EXPECT_EQ(w.enter_4x_value.text(), "230");
    EXPECT_EQ(w.transaction.text(), "Successful transaction");
}

// Searches, picks the first meter listed, waits for its block and renames it METER7; what it saw,
// or why it stopped, is added to `seen`. False when a step did not come.
bool pick_and_rename(MainWindow& w, std::string& seen) {
    w.SSTab1.set_tab(tab_search_devices);
    if (!run_events_until([&] { return w.ListView2.row_count() > 0; }, 5s)) {
        seen += "no answer";
        return false;
    }
    seen += w.ListView2.cell(1, 0) + " " + w.ListView2.cell(1, 1) + "\n";
    w.ListView2.item_click(1);
    if (!run_events_until([&] { return !w.hostname.text().empty(); }, 5s)) {
        seen += "no block";
        return false;
    }
    seen += w.ip_address_byte_1.text() + "." + w.ip_address_byte_2.text() + "." +
            w.ip_address_byte_3.text() + "." + w.ip_address_byte_4.text() + " " +
            w.server_port.text() + " " + w.hostname.text() + "\n";
    w.hostname.set_text("METER7");
    return true;
}

// UPDATE up to the password window, and `password` typed and sent; false, with why added to
// `seen`, when the window does not come.
bool update_with_password(MainWindow& w, std::string& seen, const std::string& password) {
    w.update.click();
    if (!run_events_until([&] { return w.Form3.form.visible(); }, 5s)) {
        seen += "no Form3";
        return false;
    }
    w.Form3.form3_password.set_text(password);
    w.Form3.form3_password_ok.click();
    return true;
}

// The network block the meter reports it was written, while the window's events run on.
std::string network_report(MeterSimProcess& meter) {
    std::optional<std::string> report;
    run_events_until(
        [&] {
            report = meter.wait_for_report("network parameters", 10ms);
            return report.has_value();
        },
        5s);
    return report.value_or("no report");
}

// Search, pick, read the block, change the host name and UPDATE with the password, all on real
// sockets. Runs in a child process inside a private network namespace, where the broadcast
// reaches only the simulator; it returns what it saw as text.
std::string search_pick_and_update() {
    MeterSimProcess meter({"--bind", "0.0.0.0", "--discovery-port", "30303", "--password-state",
                           "0", "--password", "1234"});
    testing::WindowInNamespace window(meter.port());
    MainWindow& w = window.w;
    std::string seen;
    // A leading zero adds nothing to the password's value.
    if (!pick_and_rename(w, seen) || !update_with_password(w, seen, "01234")) return seen;
    seen += network_report(meter) + "\n";

    // The search starts again and finds the meter under its new name.
    const bool renamed = run_events_until(
        [&] { return w.ListView2.row_count() > 0 && w.ListView2.cell(1, 1) == "METER7"; }, 5s);
    seen += renamed ? "listed again as METER7" : "not listed again";
    return seen;
}

// The meter takes the new block only after the program has stopped waiting for its echo.
std::string update_without_a_timely_echo() {
    MeterSimProcess meter({"--bind", "0.0.0.0", "--discovery-port", "30303", "--password-state",
                           "1", "--delay", "16/360=3000"});
    testing::WindowInNamespace window(meter.port());
    MainWindow& w = window.w;
    std::string seen;
    if (!pick_and_rename(w, seen)) return seen;

    w.update.click();
    if (!run_events_until([&] { return w.error_in_scan.visible(); }, 5s)) {
        return seen + "nothing said";
    }
    seen += w.error_in_scan.text() + "\n";
    for (const testing::ShownWarning& shown : window.dialogs.shown) {
        seen += shown.caption + ": " + shown.text + "\n";
    }
    seen += meter.wait_for_report("network parameters").value_or("no report");
    return seen;
}

// The meter's answer to the password is lost once. The box then says how to send the new block
// from the page as the failure left it, and doing just that sends it, once.
std::string follow_the_unconfirmed_password_box() {
    const std::vector<std::string> meter_options{"--bind", "0.0.0.0",          "--discovery-port",
                                                 "30303",  "--password-state", "0"};
    std::vector<std::string> losing_the_answer = meter_options;
    losing_the_answer.insert(losing_the_answer.end(), {"--drop", "16/0x0046"});
    std::optional<MeterSimProcess> meter(std::in_place, losing_the_answer);
    testing::WindowInNamespace window(meter->port());
    MainWindow& w = window.w;
    std::string seen;
    if (!pick_and_rename(w, seen) || !update_with_password(w, seen, "1234")) return seen;
    if (!run_events_until([&] { return !window.dialogs.shown.empty(); }, 5s)) {
        return seen + "no box";
    }
    for (const testing::ShownWarning& shown : window.dialogs.shown) {
        seen += shown.caption + ": " + shown.text + "\n";
    }
    seen += std::string("then UPDATE is ") + (w.update.enabled() ? "enabled" : "disabled") +
            " and the host name box holds '" + w.hostname.text() + "'\n";

    // From here on the meter answers the password, as it would once the link is sound again.
    const int port = meter->port();
    meter.reset();
    meter.emplace(meter_options, port);
    if (!pick_and_rename(w, seen) || !update_with_password(w, seen, "1234")) return seen;
    seen += network_report(*meter) + "\n";
    run_events_until([] { return false; }, 2s);
    seen += meter->wait_for_report("network parameters", 0ms).value_or("no second block");
    return seen;
}

// The meter stops before a pick, and again before UPDATE: each press made while it is down is
// said, and the first once it is back (after a new search) goes through.
std::string pick_and_update_around_a_stopped_meter() {
    MeterSimProcess meter(
        {"--bind", "0.0.0.0", "--discovery-port", "30303", "--password-state", "1"});
    testing::WindowInNamespace window(meter.port());
    MainWindow& w = window.w;
    std::string seen;
    if (!pick_and_rename(w, seen)) return seen;

    const auto press_while_down = [&](const std::function<void()>& press, const char* what) {
        meter.stop();
        press();
        if (!run_events_until([&] { return w.error_in_scan.visible(); }, 5s)) {
            seen += what + std::string(" while down: nothing said\n");
        } else {
            seen += what + std::string(" while down: ") + w.error_in_scan.text() + "\n";
        }
        meter.restart();
        run_events_until([] { return false; }, 500ms);
        w.Command7.click();
    };

    press_while_down([&] { w.ListView2.item_click(1); }, "pick");
    if (!pick_and_rename(w, seen)) return seen;
    press_while_down([&] { w.update.click(); }, "update");
    if (!pick_and_rename(w, seen)) return seen;
    w.update.click();
    return seen + network_report(meter);
}

// What pick_and_rename sees of the simulator: its row in the list, then its block.
constexpr const char* listed_and_read = "127.0.0.1 TARVIK-SIM\n127.0.0.1 502 TARVIK-SIM\n";
constexpr const char* renamed_block =
    "network parameters: address 127.0.0.1, mask 255.255.255.0, gateway 127.0.0.1, port 502, "
    "host name \"METER7\"";

TEST(SearchPageAgainstSimulator, FindsTheMeterReadsItsBlockAndUpdatesItWithThePassword) {
    testing::expect_in_private_network(
        search_pick_and_update,
        std::string(listed_and_read) + renamed_block + "\nlisted again as METER7");
}

TEST(SearchPageAgainstSimulator, AnUpdateWithoutATimelyEchoIsReportedUnconfirmed) {
    testing::expect_in_private_network(
        update_without_a_timely_echo,
        std::string(listed_and_read) +
            "UPDATE NOT CONFIRMED\n"
            "Network Parameters: The meter did not confirm the new network parameters: it may "
            "have taken them and now answer at its new address.\n" +
            renamed_block);
}

TEST(SearchPageAgainstSimulator, FollowingTheUnconfirmedPasswordsBoxSendsTheBlockOnce) {
    testing::expect_in_private_network(
        follow_the_unconfirmed_password_box,
        std::string(listed_and_read) +
            "Password_Authentication: The meter did not confirm the password: it may still take "
            "it. The new network parameters were not sent. To send them, pick the meter in the "
            "list again once the search shows it, enter the new parameters again and press "
            "UPDATE.\n"
            "then UPDATE is disabled and the host name box holds ''\n" +
            listed_and_read + renamed_block + "\nno second block");
}

TEST(SearchPageAgainstSimulator, ThePickAndUpdateOnceTheMeterIsBackGoThrough) {
    testing::expect_in_private_network(
        pick_and_update_around_a_stopped_meter,
        std::string(listed_and_read) + "pick while down: DEVICE DISCONNECTED\n" + listed_and_read +
            "update while down: DEVICE DISCONNECTED\n" + listed_and_read + renamed_block);
}

}  // namespace
}  // namespace tarvik
