#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "assignable/mapping_rows.h"
#include "qt_window_fixture.h"
#include "support/private_network.h"
#include "window_in_namespace.h"

namespace tarvik {
namespace {

using namespace std::chrono_literals;
using testing::run_events_until;

constexpr int system_current = 3;

// A meter's port that cannot serve: nothing listens there, or a listener accepts each connection
// and closes it at once.
class UnservingPort {
  public:
    explicit UnservingPort(bool accepts) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (listener_ < 0 ||
            ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), size) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            throw std::runtime_error("no port for the meter");
        }
        port_ = ntohs(address.sin_port);
        if (!accepts) {
            // The port stays bound, so nothing else takes it, and refuses every connect.
            return;
        }
        if (::listen(listener_, 8) != 0) throw std::runtime_error("the meter cannot listen");
        closer_ = std::thread([this] {
            for (int client; (client = ::accept(listener_, nullptr, nullptr)) >= 0;) {
                ::close(client);
            }
        });
    }

    ~UnservingPort() {
        ::shutdown(listener_, SHUT_RDWR);
        if (closer_.joinable()) closer_.join();
        ::close(listener_);
    }

    UnservingPort(const UnservingPort&) = delete;
    UnservingPort& operator=(const UnservingPort&) = delete;

    int port() const { return port_; }

  private:
    int listener_ = -1;
    int port_ = 0;
    std::thread closer_;
};

// Enters the page on `tab` and presses three times; says what each press showed and the connects
// the presses made.
std::string connects_of_three_presses(bool meter_accepts, int tab,
                                      const std::function<void(MainWindow&)>& press) {
    const UnservingPort meter(meter_accepts);
    testing::WindowInNamespace window(meter.port());
    MainWindow& w = window.w;
    w.txtHost.set_text("127.0.0.1");
    w.SSTab1.set_tab(tab);
    run_events_until([] { return false; }, 200ms);

    const long before = tcp_connects_made();
    std::string seen;
    for (int made = 0; made < 3; ++made) {
        window.dialogs.shown.clear();
        press(w);
        run_events_until([&] { return !window.dialogs.shown.empty(); }, 5s);
        seen += window.dialogs.shown.empty() ? "nothing said" : window.dialogs.shown[0].text;
        seen += ", ";
        // Whatever the failure starts has time to go out.
        run_events_until([] { return false; }, 300ms);
    }
    return seen + "connects: " + std::to_string(tcp_connects_made() - before);
}

void tab0_read(MainWindow& w) {
    w.Combo1.set_list_index(system_current);
    w.read_select.set_value(true);
    w.SEND.click();
}

void tab3_read(MainWindow& w) {
    w.read.click();
}

struct Case {
    const char* name;
    bool meter_accepts;
    int tab;
    void (*press)(MainWindow&);
};

void PrintTo(const Case& test_case, std::ostream* out) {
    *out << test_case.name;
}

class ConnectsPerPress : public ::testing::TestWithParam<Case> {};

// The page entered again after a failure makes no connect, and no pick does until a press has
// gone through: the meter sees one connect per press.
TEST_P(ConnectsPerPress, AMeterThatCannotServeSeesOneConnectPerPress) {
    const Case test_case = GetParam();
    const auto run = run_in_private_network([&test_case] {
        return connects_of_three_presses(test_case.meter_accepts, test_case.tab, test_case.press);
    });
    if (run.refused) GTEST_SKIP() << "no private network namespace here: " << *run.refused;
    ASSERT_TRUE(run.succeeded) << run.output;
    EXPECT_EQ(run.output,
              "DEVICE DISCONNECTED, DEVICE DISCONNECTED, DEVICE DISCONNECTED, connects: 3");
}

INSTANTIATE_TEST_SUITE_P(
    Meters, ConnectsPerPress,
    ::testing::Values(Case{"Tab0Refused", false, tab_read_write_4x, tab0_read},
                      Case{"Tab0ClosedAtAccept", true, tab_read_write_4x, tab0_read},
                      Case{"Tab3Refused", false, tab_user_assignable_mapping, tab3_read},
                      Case{"Tab3ClosedAtAccept", true, tab_user_assignable_mapping, tab3_read}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tarvik
