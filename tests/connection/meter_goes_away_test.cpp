#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "assignable/mapping_rows.h"
#include "polling_fixture.h"
#include "support/logged_scans.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::Frame;
using testing::ShownWarning;

constexpr int system_current = 3;
constexpr const char* lost_meter_status = "        DEVICE DISCONNECTED";

// The meter goes away and comes back: it closes the connection (it restarts, say), or refuses
// every connect while it is down.
class MeterGoesAway : public testing::PollingFixture {
  protected:
    // Answers as a meter: assignment word k names offset 2k, a write is echoed, the other reads
    // as meter_reply does.
    void answer_requests() {
        while (answered < socket.sent.size()) {
            const Frame request = socket.sent[answered++];
            const int start = request[8] << 8 | request[9];
            if (request[7] == 0x10) {
                socket.deliver(
                    testing::answering(request, testing::modbus_frame({0x10, request[8], request[9],
                                                                       request[10], request[11]})));
            } else if (request[7] == 3 && start == 0x2200) {
                std::vector<std::uint8_t> words;
                for (int k = 0; k < 20; ++k)
                    words.insert(words.end(), {0, static_cast<std::uint8_t>(2 * k)});
                socket.deliver(testing::answering(request, testing::read_reply(3, words)));
            } else {
                socket.deliver(testing::meter_reply(request));
            }
        }
    }

    // Plays the meter for `ms`, answering as answer_requests does.
    void run_assigning_meter(std::int64_t ms) {
        for (std::int64_t elapsed = 0; elapsed < ms; elapsed += 10) {
            answer_requests();
            loop.advance(10);
        }
    }

    // Plays the meter until a request of `kind` has gone out, and leaves that one unanswered.
    void run_meter_until_awaited(RequestKind kind) {
        for (int step = 0; step < 1000 && w.transport.outstanding.kind != kind; ++step) {
            answer_requests();
            loop.advance(10);
        }
        ASSERT_EQ(w.transport.outstanding.kind, kind);
        answered = socket.sent.size();
    }
};

// A press on tab 0 or 3, and what the user sees of it: its failure when its frame never went
// out, and when it went out unanswered (a write the meter may still apply).
struct Press {
    const char* name;
    int tab;
    std::function<void(MainWindow&)> press;
    std::function<bool(MainWindow&)> went_through;
    ShownWarning failure;
    ShownWarning unanswered;
};

// How the meter went away before the press.
enum class Way {
    closed,                // it closed the connection, and the program was told
    closed_untold,         // it closed the connection, and the event loop has not yet told it
    closed_while_awaited,  // it closed the connection while a press was awaiting its reply
    down,                  // it refused the connect of a press made while it was down
};

const char* const way_names[] = {"Closed", "ClosedUntold", "ClosedWhileAwaited", "Down"};

void PrintTo(const Press& press, std::ostream* out) {
    *out << press.name;
}

void PrintTo(Way way, std::ostream* out) {
    *out << way_names[static_cast<int>(way)];
}

const Press presses[] = {
    {"Tab0Read",
     tab_read_write_4x,
     [](MainWindow& w) {
         w.read_select.set_value(true);
         w.Combo1.set_list_index(system_current);
         w.SEND.click();
     },
     [](MainWindow& w) { return w.transaction.text() == "Successful transaction"; },
     {"Read/Write (4x) Registers", "DEVICE DISCONNECTED"},
     {"Read/Write (4x) Registers", "DEVICE DISCONNECTED"}},
    {"Tab0Write",
     tab_read_write_4x,
     [](MainWindow& w) {
         w.write_select.set_value(true);
         w.Combo1.set_list_index(system_current);
         w.enter_4x_value.set_text("5");
         w.SEND.click();
     },
     [](MainWindow& w) { return w.transaction.text() == "Successful transaction"; },
     {"Read/Write (4x) Registers", "DEVICE DISCONNECTED"},
     {"Read/Write (4x) Registers",
      "DEVICE DISCONNECTED\n\nThe value was sent, but the meter did not confirm it: the meter may "
      "still apply it. Read it back (SEND with \"Read 4x data\") to see what the meter holds."}},
    {"Tab3Read",
     tab_user_assignable_mapping,
     [](MainWindow& w) { w.read.click(); },
     [](MainWindow& w) { return row_selector(w, 2).text() == "Volts 2 - 0x0002"; },
     {"Read/Write (4x) Registers", "DEVICE DISCONNECTED"},
     {"Read/Write (4x) Registers", "DEVICE DISCONNECTED"}},
    {"Tab3Write",
     tab_user_assignable_mapping,
     [](MainWindow& w) {
         row_check_box(w, 1).set_value(1);
         row_selector(w, 1).set_list_index(3);
         row_check_box(w, 2).set_value(1);
         row_selector(w, 2).set_list_index(4);
         w.write.click();
     },
     // The echo confirms the write, which clears the ticks.
     [](MainWindow& w) { return row_check_box(w, 1).value() == 0; },
     {"User Assignable Registers", "DEVICE DISCONNECTED"},
     {"User Assignable Registers",
      "DEVICE DISCONNECTED\n\nThe assignments were sent, but the meter did not confirm them: the "
      "meter may still apply them. Press READ to see what the meter holds."}},
};

class PressAfterTheMeterWentAway : public MeterGoesAway,
                                   public ::testing::WithParamInterface<std::tuple<Press, Way>> {};

TEST_P(PressAfterTheMeterWentAway, IsSaidAtOnceAndTheFirstPressOnceItIsBackGoesThrough) {
    const auto& [press, way] = GetParam();
    w.txtHost.set_text(meter_address);
    select_tab(press.tab);
    socket.accept_connection();
    press.press(w);
    answer_requests();
    ASSERT_TRUE(press.went_through(w));
    dialogs.shown.clear();
    const int connects = socket.connects;

    switch (way) {
        case Way::closed:
            socket.close_from_meter();
            break;
        case Way::closed_untold:
            socket.close_from_meter_untold();
            break;
        case Way::closed_while_awaited:
            press.press(w);
            socket.close_from_meter();
            EXPECT_EQ(dialogs.shown, std::vector<ShownWarning>{press.unanswered});
            break;
        case Way::down:
            socket.close_from_meter();
            press.press(w);
            refuse_connects();
            EXPECT_EQ(dialogs.shown, std::vector<ShownWarning>{press.failure});
            break;
    }
    dialogs.shown.clear();
    answered = socket.sent.size();

    press.press(w);
    EXPECT_GT(socket.connects, connects);
    ASSERT_LT(answered, socket.sent.size()) << "nothing was sent";
    EXPECT_EQ(testing::transaction_id_of(socket.sent[answered]), 1) << "on a new connection";
    answer_requests();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown[0].text;
    EXPECT_TRUE(press.went_through(w));
}

std::string press_and_way(
    const ::testing::TestParamInfo<PressAfterTheMeterWentAway::ParamType>& info) {
    return std::string(std::get<0>(info.param).name) +
           way_names[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Presses, PressAfterTheMeterWentAway,
                         ::testing::Combine(::testing::ValuesIn(presses),
                                            ::testing::Values(Way::closed, Way::closed_untold,
                                                              Way::closed_while_awaited,
                                                              Way::down)),
                         press_and_way);

class PressGivenUp : public MeterGoesAway, public ::testing::WithParamInterface<Press> {};

// The press's request goes with its connection, reset, so the kernel never sends it again later:
// a write given up is not applied over later ones. An answered one's connection closes in order.
TEST_P(PressGivenUp, GoesWithItsConnectionReset) {
    w.txtHost.set_text(meter_address);
    select_tab(GetParam().tab);
    GetParam().press(w);
    answer_requests();
    ASSERT_TRUE(GetParam().went_through(w));
    w.txtPort.set_text("503");
    EXPECT_EQ(socket.resets, 0) << "closed in order";
    dialogs.shown.clear();

    GetParam().press(w);
    answered = socket.sent.size();
    loop.advance(2000);
    EXPECT_EQ(dialogs.shown, std::vector<ShownWarning>{GetParam().failure});
    EXPECT_EQ(socket.resets, 1);
}

INSTANTIATE_TEST_SUITE_P(Presses, PressGivenUp, ::testing::ValuesIn(presses),
                         [](const auto& test) { return std::string(test.param.name); });

// How a meter that cannot serve meets each connect.
enum class Unserving {
    refuses,           // it refuses the connect
    closes_at_accept,  // it accepts the connect and closes the connection at once
};

class PressesAtAnUnservingMeter
    : public MeterGoesAway,
      public ::testing::WithParamInterface<std::tuple<Press, Unserving>> {
  protected:
    // Meets every connect the program has issued, as the event loop tells it after the handler
    // that issued it.
    void meet_connects(Unserving way) {
        for (int connects = 0; socket.connected && connects < 10; ++connects) {
            if (way == Unserving::refuses) {
                socket.refuse_connection();
            } else {
                socket.accept_connection();
                socket.close_from_meter();
            }
        }
    }
};

// The page entered again after a failure connects nothing, nor does a pick after it: each press
// costs the meter one connect.
TEST_P(PressesAtAnUnservingMeter, EachPressIsOneConnectAndSaysSo) {
    const auto& [press, way] = GetParam();
    w.txtHost.set_text(meter_address);
    select_tab(press.tab);
    meet_connects(way);
    const int connects = socket.connects;

    constexpr int presses_made = 3;
    for (int made = 0; made < presses_made; ++made) {
        dialogs.shown.clear();
        press.press(w);
        meet_connects(way);
        EXPECT_EQ(
            dialogs.shown,
            std::vector<ShownWarning>{way == Unserving::refuses ? press.failure : press.unanswered})
            << "press " << made;
    }
    EXPECT_EQ(socket.connects - connects, presses_made);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, PressesAtAnUnservingMeter,
    ::testing::Combine(::testing::ValuesIn(presses),
                       ::testing::Values(Unserving::refuses, Unserving::closes_at_accept)),
    [](const auto& test) {
        return std::string(std::get<0>(test.param).name) +
               (std::get<1>(test.param) == Unserving::refuses ? "Refused" : "ClosedAtAccept");
    });

// The page connects ahead of its first press; a press sent while that connect is still under way
// waits on it.
class PressOnAConnectMadeAhead : public MeterGoesAway, public ::testing::WithParamInterface<Press> {
  protected:
    void SetUp() override {
        w.txtHost.set_text(meter_address);
        select_tab(GetParam().tab);
        connects = socket.connects;
        GetParam().press(w);
        ASSERT_EQ(socket.connects, connects) << "the press waits on the page's connect";
        answered = socket.sent.size();
    }

    int connects = 0;
};

// The connect made ahead fails (it was made while the link was down, say): the press gets a
// connect of its own, and goes through on it.
TEST_P(PressOnAConnectMadeAhead, GoesThroughOnAConnectOfItsOwnWhenThatConnectFails) {
    socket.refuse_connection();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown[0].text;
    EXPECT_EQ(socket.connects, connects + 1);
    ASSERT_LT(answered, socket.sent.size()) << "the request went out again";
    EXPECT_EQ(testing::transaction_id_of(socket.sent[answered]), 1) << "on the new connection";
    socket.accept_connection();
    answer_requests();
    EXPECT_TRUE(GetParam().went_through(w));
}

// A connect of its own at most: when that one fails too, the press fails.
TEST_P(PressOnAConnectMadeAhead, FailsWhenItsOwnConnectFailsToo) {
    socket.refuse_connection();
    socket.refuse_connection();
    EXPECT_EQ(dialogs.shown, std::vector<ShownWarning>{GetParam().failure});
    EXPECT_EQ(socket.connects, connects + 1);
    EXPECT_FALSE(GetParam().went_through(w));
}

INSTANTIATE_TEST_SUITE_P(Presses, PressOnAConnectMadeAhead, ::testing::ValuesIn(presses),
                         [](const auto& test) { return std::string(test.param.name); });

class PageEnteredOnceAConnectionCameUp : public MeterGoesAway,
                                         public ::testing::WithParamInterface<Press> {};

// A failed press stops the page connecting ahead only until a connection has come up: entered
// again after that, it connects as it is entered, and its first press goes out on that connect.
TEST_P(PageEnteredOnceAConnectionCameUp, ConnectsAheadOfItsFirstPress) {
    const Press& press = GetParam();
    w.txtHost.set_text(meter_address);
    select_tab(press.tab);
    press.press(w);
    refuse_connects();
    ASSERT_EQ(dialogs.shown, std::vector<ShownWarning>{press.failure});
    press.press(w);
    socket.accept_connection();
    answer_requests();
    ASSERT_TRUE(press.went_through(w));
    // The meter drops the idle connection while another tab is shown.
    select_tab(tab_read_only_3x);
    socket.close_from_meter();
    dialogs.shown.clear();

    const int connects = socket.connects;
    select_tab(press.tab);
    EXPECT_EQ(socket.connects, connects + 1) << "no connect as the page was entered";
    socket.accept_connection();
    answered = socket.sent.size();
    press.press(w);
    EXPECT_EQ(socket.connects, connects + 1) << "the press connected for itself";
    ASSERT_LT(answered, socket.sent.size()) << "nothing was sent";
    answer_requests();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown[0].text;
    EXPECT_TRUE(press.went_through(w));
}

INSTANTIATE_TEST_SUITE_P(Presses, PageEnteredOnceAConnectionCameUp, ::testing::ValuesIn(presses),
                         [](const auto& test) { return std::string(test.param.name); });

struct AwaitedRead {
    const char* name;
    int tab;
    RequestKind kind;
};

void PrintTo(const AwaitedRead& read, std::ostream* out) {
    *out << read.name;
}

class ReadAwaitedWhenTheMeterCloses : public MeterGoesAway,
                                      public ::testing::WithParamInterface<AwaitedRead> {};

TEST_P(ReadAwaitedWhenTheMeterCloses, FailsAtOnceAndTheNextRequestGoesOutOnANewConnection) {
    // Tab 7 entered by its tab, so that it reads its mapped values.
    select_tab(tab_read_only_3x);
    connect_on(GetParam().tab);
    run_meter_until_awaited(GetParam().kind);
    const std::size_t sent = socket.sent.size();
    const std::int64_t closed_at = loop.elapsed_ms();

    socket.close_from_meter();
    EXPECT_TRUE(w.ipaddress_check_for_3x.visible());
    EXPECT_EQ(w.ipaddress_check_for_3x.text(), lost_meter_status);

    run_meter(1000);
    ASSERT_GT(socket.sent.size(), sent) << "nothing went out within a second";
    EXPECT_EQ(testing::transaction_id_of(socket.sent[sent]), 1) << "on a new connection";
    EXPECT_LE(sent_at[sent] - closed_at, 1000);
}

INSTANTIATE_TEST_SUITE_P(Reads, ReadAwaitedWhenTheMeterCloses,
                         ::testing::Values(AwaitedRead{"Tab1Poll", tab_read_only_3x,
                                                       RequestKind::poll_block},
                                           AwaitedRead{"Tab7WordRead", tab_user_assigned_register,
                                                       RequestKind::assignment_words},
                                           AwaitedRead{"Tab7MappedRead", tab_user_assigned_register,
                                                       RequestKind::mapped_values}),
                         [](const auto& test) { return std::string(test.param.name); });

// The meter's close has arrived while a read was awaited, and the ticks run before the event
// loop tells the program: the read stays awaited, and fails, logged, once the close is told.
TEST_P(ReadAwaitedWhenTheMeterCloses, FailsWhenTheCloseIsToldThoughTicksRanBefore) {
    select_tab(tab_read_only_3x);
    connect_on(GetParam().tab);
    // A full cycle first, so that tab 7 knows the words to log a failed read under.
    run_assigning_meter(3000);
    run_meter_until_awaited(GetParam().kind);

    socket.close_from_meter_untold();
    loop.advance(1000);
    socket.tell_untold_close();

    EXPECT_EQ(w.ipaddress_check_for_3x.text(), lost_meter_status);
    const testing::XlsBook book = testing::disconnect_and_read_log(w);
    EXPECT_EQ(testing::scans_reading(book, "DEVICE DISCONNECTED").size(), 1U);
}

// The meter has closed the connection with nothing awaited, and the event loop has not told
// the program yet: the next request goes out on a new connection, not into the closed one.
TEST_P(ReadAwaitedWhenTheMeterCloses, TheNextRequestAfterAnUntoldCloseGoesOutOnANewConnection) {
    select_tab(tab_read_only_3x);
    connect_on(GetParam().tab);
    run_meter(2000);
    ASSERT_EQ(w.transport.outstanding.kind, RequestKind::none);
    const std::size_t sent = socket.sent.size();

    socket.close_from_meter_untold();
    run_meter(1000);

    ASSERT_GT(socket.sent.size(), sent) << "nothing reached the meter within a second";
    EXPECT_EQ(testing::transaction_id_of(socket.sent[sent]), 1) << "on a new connection";
    EXPECT_FALSE(w.ipaddress_check_for_3x.visible()) << w.ipaddress_check_for_3x.text();
}

TEST_F(MeterGoesAway, PollingConnectsAfreshWithoutAFailure) {
    connect_on(tab_read_only_3x);
    run_meter(1000);
    // Nothing is awaited when the meter closes.
    answer_new_requests();
    const std::size_t sent = socket.sent.size();

    socket.close_from_meter();
    bool lamp_lit = false;
    for (int step = 0; step < 600; ++step) {
        run_meter(10);
        lamp_lit = lamp_lit || w.Label3.back_color() == Rgb{255, 128, 0};
    }

    ASSERT_GT(socket.sent.size(), sent);
    EXPECT_EQ(testing::transaction_id_of(socket.sent[sent]), 1) << "on a new connection";
    EXPECT_FALSE(w.ipaddress_check_for_3x.visible()) << w.ipaddress_check_for_3x.text();
    EXPECT_EQ(cells_reading_their_register(w.ListView1), 271U);
    EXPECT_TRUE(lamp_lit) << "the activity lamp goes on flashing";
    const testing::XlsBook book = testing::disconnect_and_read_log(w);
    EXPECT_GE(testing::rows_reading(book, w.ListView1.cell(1, 1), w.ListView1.cell(1, 0)), 2)
        << "the first parameter is logged in the scans before and after the close";
    for (const char* failure : {"DEVICE DISCONNECTED", "TIMEOUT ENCOUNTERED"}) {
        EXPECT_TRUE(testing::scans_reading(book, failure).empty()) << failure;
    }
}

// Each poll sent while connecting fails when the connect is refused, as one that cannot be sent
// does: the lost meter is said all along, never a missing reply 13 s later.
TEST_F(MeterGoesAway, WhileItIsDownPollingSaysSoConnectingOnceASecondAndResumesWithinASecond) {
    connect_on(tab_read_only_3x);
    run_meter(1000);
    socket.close_from_meter();
    const int connects = socket.connects;

    run_unreachable_meter(5000);
    EXPECT_TRUE(w.ipaddress_check_for_3x.visible());
    EXPECT_EQ(w.ipaddress_check_for_3x.text(), lost_meter_status);
    EXPECT_GE(socket.connects - connects, 5);
    EXPECT_LE(socket.connects - connects, 6);

    const std::int64_t back_at = loop.elapsed_ms();
    const std::size_t sent = socket.sent.size();
    run_meter(1150);
    EXPECT_FALSE(w.ipaddress_check_for_3x.visible()) << "a reply came";
    ASSERT_GT(socket.sent.size(), sent);
    EXPECT_LE(sent_at[sent] - back_at, 1150);

    const testing::XlsBook book = testing::disconnect_and_read_log(w);
    EXPECT_FALSE(testing::scans_reading(book, "DEVICE DISCONNECTED").empty());
    EXPECT_TRUE(testing::scans_reading(book, "TIMEOUT ENCOUNTERED").empty());
}

class MeasurementTabWhileTheMeterRefuses : public MeterGoesAway,
                                           public ::testing::WithParamInterface<int> {};

// Each refused connect carries one poll, which fails as one block's rows (a parameter for each
// two registers it asked for); the ticks in between, held off until the next connect, send and
// log nothing. Long enough to go round the tab's blocks.
TEST_P(MeasurementTabWhileTheMeterRefuses, EachRefusedConnectIsOneFailedBlock) {
    connect_on(GetParam());
    run_meter(1000);
    socket.close_from_meter();
    const int connects = socket.connects;
    std::size_t polled = socket.sent.size();
    int refused = 0;
    std::size_t parameters_failed = 0;

    for (int step = 0; step < 4000; ++step) {
        loop.advance(10);
        if (!socket.connected) continue;
        ++refused;
        EXPECT_EQ(socket.sent.size() - polled, 1U) << "polls on refused connect " << refused;
        for (; polled < socket.sent.size(); ++polled) {
            const Frame& poll = socket.sent[polled];
            parameters_failed += (poll[10] << 8 | poll[11]) / 2;
        }
        socket.refuse_connection();
    }
    EXPECT_EQ(socket.connects - connects, refused);
    ASSERT_GE(refused, 30) << "round the blocks of every tab";

    const testing::XlsBook book = testing::disconnect_and_read_log(w);
    std::size_t failure_rows = 0;
    for (const auto& scan : testing::scans_reading(book, "DEVICE DISCONNECTED")) {
        failure_rows += scan.size();
    }
    EXPECT_EQ(failure_rows, parameters_failed);
}

INSTANTIATE_TEST_SUITE_P(Tabs, MeasurementTabWhileTheMeterRefuses,
                         ::testing::Values(tab_read_only_3x, tab_sag_swell, tab_tod_summary,
                                           tab_tod_zonewise),
                         [](const auto& test) { return "Tab" + std::to_string(test.param); });

}  // namespace
}  // namespace tarvik
