/*
 * Places a mapped read's values into the value cells of tab 7's table and logs them, then restarts
 * the word read on measurement tabs. The walk over entries runs through the catalogue in order and
 * maps each entry to its table cell and to the first assignment word equal to its offset. Both the
 * relay and the failure log use this walk, so their rows share one order. Entries without an
 * assignment show "-".
 */
#include "assignable/mapped_value_relay.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "assignable/assignment_words.h"
#include "assignable/catalogue_address_maps.h"
#include "assignable/parameter_catalogue.h"
#include "log/scan_rows.h"
#include "modbus/float_codec.h"
#include "modbus/request_frames.h"
#include "tables/measurement_tabs.h"
#include "window/main_window.h"

namespace tarvik {

namespace {

constexpr int word_read_tick_ms = 50;
constexpr const char* unassigned_value = "-";

// The position of the first user assignable register that carries the parameter at `offset`.
std::optional<std::size_t> assignment_of(const MainWindow& w, int offset) {
    // Returns the lowest matching position. With words 12, 30 and 12, offset 12 gives position 0.
    for (std::size_t p = 0; p < modbus::uar_assignment_word_count; ++p) {
        if (w.mapping.uar_assignments[p] == offset) return p;
    }
    return std::nullopt;
}

bool showing_mapped_values(const MainWindow& w) {
    return w.SSTab1.tab() == tab_user_assigned_register && !w.polling.normal_data_mode;
}

// Tab 7's entries in table order, each with its value cell and the register that carries it.
template <typename EachEntry>
void for_each_entry(const MainWindow& w, EachEntry each_entry) {
    const auto rows = static_cast<int>(w.ListView6.row_count());
    for (int k = 0; k < parameter_catalogue_size; ++k) {
        const std::optional<RegisterAddress> address = get_3x_register_address(k);
        // Skips entries that have no address, and entries whose row lies past the table's current
        // row count.
        if (!address || address->cell.row > rows) continue;
        each_entry(address->cell, assignment_of(w, address->offset));
    }
}

void show_mapped_values(MainWindow& w) {
    ReportList& table = w.ListView6;
    for_each_entry(w, [&w, &table](TableCell cell, std::optional<std::size_t> assignment) {
        const auto [row, column] = cell;
        const std::string text = assignment
                                     ? modbus::value_text(w.polling.mapped_values[*assignment])
                                     : unassigned_value;
        table.set_cell(row, column, text);
        // The entry's label is the cell just left of its value cell. Unassigned entries are logged
        // with "-".
        if (!w.log.log_closed) log_measurement(w, table.cell(row, column - 1), text);
    });
}

}  // namespace

void relay_mapped_values(MainWindow& w) {
    const int tab = w.SSTab1.tab();
    if (showing_mapped_values(w)) show_mapped_values(w);
    w.polling.mapped_value_count = 0;
    // Timer1 is stopped on every tab. Only measurement tabs go on to start Timer5 at 50 ms.
    w.Timer1.set_enabled(false);
    // Tabs 0, 2 and 3 poll nothing: the word read stays off there.
    if (!is_measurement_tab(tab)) return;
    w.Timer5.set_interval(word_read_tick_ms);
    w.Timer5.set_enabled(true);
}

void log_mapped_read_failure(MainWindow& w, std::string_view text) {
    // Nothing is logged off tab 7's mapped mode, while the log is closed, or before any words have
    // been read from this meter.
    if (!showing_mapped_values(w) || w.log.log_closed || !assignment_words_known(w)) return;
    std::vector<std::string_view> labels;
    for_each_entry(w, [&w, &labels](TableCell cell, std::optional<std::size_t> assignment) {
        // Only assigned entries give a label, so a failed scan lists the same parameters a relay
        // would fill with values.
        if (assignment) labels.push_back(w.ListView6.cell(cell.row, cell.value_column - 1));
    });
    log_failed_scan(w, labels, text);
}

}  // namespace tarvik
