#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "assignable/mapping_rows.h"
#include "qt_window_fixture.h"
#include "support/meter_sim_process.h"
#include "support/raw_modbus_client.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using namespace std::chrono_literals;
using testing::run_events_until;
using testing::ShownWarning;

constexpr int system_current = 3;
// Holding register offset of "System Current".
constexpr std::uint16_t system_current_register = 0x0008;
constexpr std::uint16_t first_assignment_word = 0x2200;

constexpr const char* tab0_write_not_confirmed =
    "DEVICE DISCONNECTED\n\nThe value was sent, but the meter did not confirm it: the meter may "
    "still apply it. Read it back (SEND with \"Read 4x data\") to see what the meter holds.";
constexpr const char* tab3_write_not_confirmed =
    "DEVICE DISCONNECTED\n\nThe assignments were sent, but the meter did not confirm them: the "
    "meter may still apply them. Press READ to see what the meter holds.";

// A port on 127.0.0.1 where nothing listens: every connect to it is refused. It stays bound, so
// no other program takes it meanwhile.
class RefusingPort {
  public:
    RefusingPort() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), size) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            throw std::runtime_error("no port to refuse on");
        }
        port_ = ntohs(address.sin_port);
    }
    ~RefusingPort() { ::close(fd_); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int port() const { return port_; }

  private:
    int fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int port_ = 0;
};

// Tab 0: "Write 4x data" of 403 to System Current.
void tab0_write_403(MainWindow& w) {
    w.Combo1.set_list_index(system_current);
    w.write_select.set_value(true);
    w.enter_4x_value.set_text("403");
    w.SEND.click();
}

// Tab 3: Current 1 (offset 0x0006) and Current 2 (0x0008) to the first two assignment words.
void tab3_write_currents(MainWindow& w) {
    for (const auto& [row, entry] : {std::pair{1, 3}, std::pair{2, 4}}) {
        row_check_box(w, row).set_value(1);
        row_selector(w, row).set_list_index(entry);
    }
    w.write.click();
}

class UnconfirmedWritesAgainstSimulator : public testing::QtWindowFixture {
  protected:
    void address(int port) {
        w.txtHost.set_text("127.0.0.1");
        w.txtPort.set_text(std::to_string(port));
    }

    // Presses, and says what the page's message box showed.
    std::optional<ShownWarning> failure_of(const std::function<void(MainWindow&)>& press) {
        dialogs.shown.clear();
        press(w);
        if (!run_events_until([&] { return !dialogs.shown.empty(); }, 5s)) return std::nullopt;
        return dialogs.shown.front();
    }

    // The meter serves one client at a time, and another master holds its connection: the
    // connect the page makes as it is entered is taken into the listen queue by the meter's
    // system and comes up, and the write goes out unanswered, pressed once that connection is up
    // or while it is still coming up. Says what the page showed, then lets the other master go
    // and reads `count` registers from `start` as the meter then holds them.
    std::vector<std::uint16_t> write_to_a_busy_meter(int tab, bool press_once_up,
                                                     const std::function<void(MainWindow&)>& press,
                                                     std::uint16_t start, std::uint16_t count,
                                                     std::optional<ShownWarning>& shown) {
        MeterSimProcess meter({"--clients", "1"});
        address(meter.port());
        auto other_master = std::make_unique<RawModbusClient>(meter.port());
        if (!other_master->exchange(read_request(3, start, count))) {
            throw std::runtime_error("the other master is not served");
        }
        w.SSTab1.set_tab(tab);
        if (press_once_up && !run_events_until([&] { return w.transport.connection_up; }, 5s)) {
            throw std::runtime_error("the page's connection did not come up");
        }
        shown = failure_of(press);
        other_master.reset();
        RawModbusClient reader(meter.port());
        const auto reply = reader.exchange(read_request(3, start, count));
        if (!reply) throw std::runtime_error("the meter does not serve the reader");
        return registers_in(*reply);
    }
};

// The meter's system hands the queued connection's bytes to the meter once it takes it, even
// though the program reset that connection when it gave the write up: the write is applied.
TEST_F(UnconfirmedWritesAgainstSimulator, ATab0WriteToABusyMeterMayStillBeApplied) {
    std::optional<ShownWarning> shown;
    const auto held = write_to_a_busy_meter(tab_read_write_4x, true, tab0_write_403,
                                            system_current_register, 2, shown);
    EXPECT_EQ(shown, (ShownWarning{"Read/Write (4x) Registers", tab0_write_not_confirmed}));
    EXPECT_EQ(float_at(held, 0), 403.0F) << "the meter applied the write once it was free";
}

TEST_F(UnconfirmedWritesAgainstSimulator, ATab3WriteToABusyMeterMayStillBeApplied) {
    std::optional<ShownWarning> shown;
    const auto held = write_to_a_busy_meter(tab_user_assignable_mapping, false, tab3_write_currents,
                                            first_assignment_word, 2, shown);
    EXPECT_EQ(shown, (ShownWarning{"User Assignable Registers", tab3_write_not_confirmed}));
    EXPECT_EQ(held, (std::vector<std::uint16_t>{0x0006, 0x0008}))
        << "the meter applied the write once it was free";
}

// Nothing went out: the failure is said plainly.
TEST_F(UnconfirmedWritesAgainstSimulator, AWriteRefusedAtConnectIsSaidToHaveFailed) {
    const RefusingPort meter;
    address(meter.port());
    w.SSTab1.set_tab(tab_read_write_4x);
    EXPECT_EQ(failure_of(tab0_write_403),
              (ShownWarning{"Read/Write (4x) Registers", "DEVICE DISCONNECTED"}));
    w.SSTab1.set_tab(tab_user_assignable_mapping);
    EXPECT_EQ(failure_of(tab3_write_currents),
              (ShownWarning{"User Assignable Registers", "DEVICE DISCONNECTED"}));
}

}  // namespace
}  // namespace tarvik
