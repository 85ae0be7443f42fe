#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "assignable/mapping_rows.h"
#include "support/modbus_replies.h"
#include "support/window_fixture.h"

namespace tarvik::testing {

// A started window on tab 3 with the meter's address typed in.
class MappingPageFixture : public WindowFixture {
  protected:
    static constexpr const char* meter_address = "192.168.1.10";

    MappingPageFixture() {
        w.SSTab1.set_tab(3);
        w.txtHost.set_text(meter_address);
        dialogs.shown.clear();
    }

    CheckBox& check(int row) { return row_check_box(w, row); }
    ComboBox& selector(int row) { return row_selector(w, row); }

    void tick(int row) { check(row).set_value(1); }
    void untick(int row) { check(row).set_value(0); }
    // Ticks each row and chooses its catalogue entry, one row after the other.
    void tick_and_choose(std::initializer_list<std::pair<int, int>> rows_and_entries) {
        for (const auto& [row, entry] : rows_and_entries) {
            tick(row);
            selector(row).set_list_index(entry);
        }
    }

    std::vector<int> ticked_rows() {
        std::vector<int> rows;
        for (int row = 1; row <= 20; ++row) {
            if (check(row).value() != 0) rows.push_back(row);
        }
        return rows;
    }

    // The reply to the read of the 20 assignment words; words not given are 0x0001, which no
    // catalogue entry has.
    static Frame words_reply(const std::vector<std::uint16_t>& words) {
        std::vector<std::uint8_t> data;
        for (std::size_t k = 0; k < 20; ++k) {
            const std::uint16_t word = k < words.size() ? words[k] : 0x0001;
            data.push_back(static_cast<std::uint8_t>(word >> 8));
            data.push_back(static_cast<std::uint8_t>(word & 0xFF));
        }
        return read_reply(3, data);
    }

    // The meter's echo of a function 16 write.
    static Frame write_echo(int start, int count) {
        return modbus_frame({0x10, static_cast<std::uint8_t>(start >> 8),
                             static_cast<std::uint8_t>(start & 0xFF), 0x00,
                             static_cast<std::uint8_t>(count)});
    }
};

}  // namespace tarvik::testing
