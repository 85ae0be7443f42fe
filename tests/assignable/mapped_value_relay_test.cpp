/*
 * Drives the main window's tab 7 in mapped mode against a scripted meter and checks how the mapped
 * values it reads reach the tab's table and its log. The fixture answers only two requests, the
 * read of the twenty assignment words and the read of the mapped values. It builds the first reply
 * from its `words` vector and the second from mapped_value, so each test shapes the meter by
 * setting words before connect(). The RelayElsewhere fixture instead sets the polling timers by
 * hand and calls relay_mapped_values directly, to check what a relay does away from tab 7's mapped
 * mode.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "assignable/mapped_value_relay.h"
#include "modbus/float_codec.h"
#include "platform/workbook/worksheet.h"
#include "support/modbus_replies.h"
#include "support/window_fixture.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::Frame;

// Both frames are compared with sent requests after testing::unnumbered, so the request number in
// an outgoing frame plays no part in which reply answer() chooses.
const Frame word_read{0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x01, 0x03, 0x22, 0x00, 0x00, 0x14};
const Frame mapped_read{0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x01, 0x04, 0x22, 0x00, 0x00, 0x28};

// The value the scripted meter reads for user assignable register p + 1.
float mapped_value(int p) {
    // The half keeps every value non-integral and the offset keeps them distinct, so a value in
    // the wrong cell shows which register it came from: register 0 reads 1000.5 and register 4
    // reads 1004.5.
    return 1000.5F + static_cast<float>(p);
}

// Formats through modbus::value_text, so an expected cell text matches the window's own formatting
// of the same float.
std::string value_text(int p) {
    return modbus::value_text(mapped_value(p));
}

struct Cell {
    int row;
    int column;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// Tab 7 in mapped mode, monitoring a scripted meter whose twenty assignment words the test sets.
class MappedValueRelay : public testing::WindowFixture {
  protected:
    // The window starts on tab 7 in normal mode, as OnTab7InNormalModeWritesNoCell asserts; these
    // tests rely on this switch away and back to leave tab 7 in mapped mode.
    MappedValueRelay() {
        w.SSTab1.set_tab(tab_read_only_3x);
        w.SSTab1.set_tab(tab_user_assigned_register);
        w.txtHost.set_text("192.168.1.10");
    }

    void connect() { w.cmdConnect.click(); }

    // Answers the word read and the mapped read until `ms` have passed.
    void run_meter(std::int64_t ms) {
        // Each 10 ms step first answers every request queued since the last one and only then
        // advances the loop. `answered` survives across calls, so no request is answered twice.
        for (std::int64_t elapsed = 0; elapsed < ms; elapsed += 10) {
            while (answered < socket.sent.size()) answer(socket.sent[answered++]);
            loop.advance(10);
        }
    }

    // Answers until the first relay has written tab 7's last value cell.
    void run_meter_to_first_relay() {
        // Stops as soon as row 150, column 10 is non-empty, or after 300 runs of 10 ms (3 s). A
        // relay that never comes therefore shows up as a failed expectation rather than a hang.
        for (int step = 0; step < 300 && w.ListView6.cell(150, 10).empty(); ++step) run_meter(10);
    }

    void answer(const Frame& request) {
        // Any other request, such as a poll of some other block, gets no reply at all.
        if (testing::unnumbered(request) == word_read) {
            std::vector<std::uint8_t> data;
            // Each word goes out high byte first: 0x0280 becomes 0x02 then 0x80.
            for (const std::uint16_t word : words) {
                data.push_back(static_cast<std::uint8_t>(word >> 8));
                data.push_back(static_cast<std::uint8_t>(word & 0xFF));
            }
            socket.deliver(testing::read_reply(3, data));
        } else if (testing::unnumbered(request) == mapped_read) {
            socket.deliver(values_reply());
        }
    }

    // Twenty floats in register order, each made by testing::float_bytes, so entry p of the reply
    // carries mapped_value(p).
    static Frame values_reply() {
        std::vector<std::uint8_t> data;
        for (int p = 0; p < 20; ++p) {
            const auto bytes = testing::float_bytes(mapped_value(p));
            data.insert(data.end(), bytes.begin(), bytes.end());
        }
        return testing::read_reply(4, data);
    }

    // The value cells of tab 7 that read anything but "-".
    std::vector<Cell> cells_with_values() const {
        std::vector<Cell> cells;
        for (int row = 1; row <= 150; ++row) {
            for (int column : {2, 6, 10}) {
                if (w.ListView6.cell(row, column) != "-") cells.push_back({row, column});
            }
        }
        return cells;
    }

    // Every word starts as 0x0001, which no catalogue entry has. By default no register is
    // assigned, so every value cell should read "-".
    std::vector<std::uint16_t> words = std::vector<std::uint16_t>(20, 0x0001);
    std::size_t answered = 0;
};

// One case: the words to set, the one cell that should then hold a value, the register p whose
// value it should show, and the label expected to its left.
struct Assignment {
    const char* name;
    std::vector<std::pair<int, std::uint16_t>> words;  // word p and its offset; others 0x0001
    Cell cell;
    int register_p;
    const char* label;
};

void PrintTo(const Assignment& assignment, std::ostream* out) {
    *out << assignment.name;
}

class Assignments : public MappedValueRelay, public ::testing::WithParamInterface<Assignment> {};

TEST_P(Assignments, PutTheValueBesideItsParameterAndADashEverywhereElse) {
    // Overrides only the listed words; the rest keep the fixture's 0x0001.
    for (const auto& [p, offset] : GetParam().words) words[static_cast<std::size_t>(p)] = offset;
    connect();
    // The tests count on 1.5 s of answering to reach at least one relay.
    run_meter(1500);

    const Cell cell = GetParam().cell;
    EXPECT_EQ(cells_with_values(), std::vector<Cell>{cell});
    EXPECT_EQ(w.ListView6.cell(cell.row, cell.column), value_text(GetParam().register_p));
    EXPECT_EQ(w.ListView6.cell(cell.row, cell.column - 1), GetParam().label);
}

// Entries run down column 2 from entry 0, down column 6 from entry 150 and down column 10 from
// entry 300. Entry300 therefore lands at row 1, column 10, and Sag1 min/hr (entry 270) at row 121,
// column 6. When several words name the same entry, as in AllWordsZero and
// TwoRegistersOneParameter, the cell shows the value of the lowest word.
INSTANTIATE_TEST_SUITE_P(
    Cases, Assignments,
    ::testing::Values(Assignment{"AllWordsZero", {{0, 0}, {1, 0}, {19, 0}}, {1, 2}, 0, "Volts1"},
                      Assignment{"Entry300", {{4, 0x0280}}, {1, 10}, 4, "Sag16 min/hr"},
                      Assignment{"Sag1TimeInRegister2", {{1, 0x0244}}, {121, 6}, 1, "Sag1 min/hr"},
                      Assignment{"TwoRegistersOneParameter",
                                 {{7, 0x03AA}, {3, 0x03AA}},
                                 {150, 10},
                                 3,
                                 "Overcurrent30 dd/mm/yy"}),
    [](const auto& test) { return std::string(test.param.name); });

// Only word 0 assigns an entry, so the last logged scan runs from entry 0 to entry 449, one row
// each: column A holds the label and column B the value or "-".
TEST_F(MappedValueRelay, EachRelayLogsAFullScanOfTab7) {
    words[0] = 0x0000;
    connect();
    run_meter(1500);
    ASSERT_EQ(cells_with_values().size(), 1U);
    const workbook::Worksheet& sheet = *w.log.log_worksheet;
    const int last = sheet.last_row();
    // Reads a cell by an A1-style address such as "A12". std::get throws if the cell does not hold
    // a string.
    const auto text = [&sheet](char column, int row) {
        return std::get<std::string>(sheet.cell(column + std::to_string(row)).value);
    };
    // The last scan ends with entry 449 and began 449 rows before it with entry 0.
    EXPECT_EQ(text('A', last), "Overcurrent30 dd/mm/yy");
    EXPECT_EQ(text('B', last), "-");
    EXPECT_EQ(text('A', last - 449), "Volts1");
    EXPECT_EQ(text('B', last - 449), value_text(0));
}

// Offset 0x0006 is entry 3 (Current 1), which sits at row 4, column 2.
TEST_F(MappedValueRelay, OnlyTheValuesOfTheMappedReadJustSentAreRelayed) {
    words[5] = 0x0006;
    connect();
    // Values left over from elsewhere must not shift this read's values onto other parameters.
    w.polling.mapped_value_count = 7;
    run_meter_to_first_relay();
    EXPECT_EQ(w.ListView6.cell(4, 2), value_text(5));
    EXPECT_EQ(cells_with_values(), (std::vector<Cell>{{4, 2}}));
}

TEST_F(MappedValueRelay, AfterARelayTheWordsAreReadAgainAndThenTheValues) {
    connect();
    run_meter(3000);
    std::vector<Frame> reads;
    for (const Frame& frame : socket.sent) {
        const Frame asked = testing::unnumbered(frame);
        if (asked == word_read || asked == mapped_read) reads.push_back(frame);
    }
    // At least two full rounds must have gone out.
    ASSERT_GE(reads.size(), 4U);
    // One connection: its requests are numbered 1, 2, ... in the order they go out.
    for (std::size_t k = 0; k < reads.size(); ++k) {
        // Word reads must take the even places and mapped reads the odd places, numbered 1, 2, 3
        // and so on with no gap, so no other request goes out between them.
        EXPECT_EQ(reads[k], testing::numbered(k % 2 == 0 ? word_read : mapped_read,
                                              static_cast<std::uint16_t>(k + 1)))
            << "read " << k;
    }
}

// The relay that falls due away from tab 7's mapped mode, as a direct call finds it.
class RelayElsewhere : public testing::WindowFixture {
  protected:
    // Sets up the state at the moment the relay falls due, with Timer1 enabled, Timer5 disabled
    // and 20 pending values, and then calls relay_mapped_values with no socket involved. The tab
    // is only set when it differs from the current one.
    void relay_on(int tab) {
        if (w.SSTab1.tab() != tab) w.SSTab1.set_tab(tab);
        w.Timer1.set_enabled(true);
        w.Timer5.set_enabled(false);
        w.polling.mapped_value_count = 20;
        relay_mapped_values(w);
    }
};

// Off tab 7 neither table is written and the pending count is cleared. The timers also swap, so
// Timer1 stops and Timer5 starts.
TEST_F(RelayElsewhere, OnAnotherMeasurementTabOnlyHandsTheCycleBack) {
    relay_on(tab_read_only_3x);
    EXPECT_EQ(w.ListView1.cell(1, 2), "");
    EXPECT_EQ(w.ListView6.cell(1, 2), "");
    EXPECT_EQ(w.polling.mapped_value_count, 0);
    EXPECT_FALSE(w.Timer1.enabled());
    EXPECT_TRUE(w.Timer5.enabled());
}

TEST_F(RelayElsewhere, OnTab7InNormalModeWritesNoCell) {
    ASSERT_EQ(w.SSTab1.tab(), tab_user_assigned_register);
    ASSERT_TRUE(w.polling.normal_data_mode);
    relay_on(tab_user_assigned_register);
    EXPECT_EQ(w.ListView6.cell(1, 2), "");
    EXPECT_TRUE(w.Timer5.enabled());
}

// On each of these pages both timers end up stopped and the count is cleared.
TEST_F(RelayElsewhere, OnThePagesThatPollNothingTheWordReadStaysOff) {
    for (const int tab : {tab_read_write_4x, tab_search_devices, tab_user_assignable_mapping}) {
        relay_on(tab);
        EXPECT_FALSE(w.Timer1.enabled()) << "tab " << tab;
        EXPECT_FALSE(w.Timer5.enabled()) << "tab " << tab;
        EXPECT_EQ(w.polling.mapped_value_count, 0) << "tab " << tab;
    }
}

// Tab 7's table is cut to a single row and every assignment word is set to 0x0001. The relay must
// write that row's "-" without running past the end of the table.
TEST_F(RelayElsewhere, ATableShorterThanTheCatalogueOnlyGetsItsOwnRows) {
    w.SSTab1.set_tab(tab_read_only_3x);
    w.SSTab1.set_tab(tab_user_assigned_register);
    w.ListView6.clear_rows();
    w.ListView6.add_row(1, "30001");
    w.mapping.uar_assignments.fill(0x0001);
    EXPECT_NO_THROW(relay_on(tab_user_assigned_register));
    EXPECT_EQ(w.ListView6.cell(1, 2), "-");
}

}  // namespace
}  // namespace tarvik
