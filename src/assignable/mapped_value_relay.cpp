#include "assignable/mapped_value_relay.h"

#include <cstddef>
#include <optional>
#include <string>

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

// The value of the first user assignable register that carries the parameter at `offset`.
std::optional<double> mapped_value_of(const MainWindow& w, int offset) {
    for (std::size_t p = 0; p < modbus::uar_assignment_word_count; ++p) {
        if (w.mapping.uar_assignments[p] == offset) return w.polling.mapped_values[p];
    }
    return std::nullopt;
}

void show_mapped_values(MainWindow& w) {
    ReportList& table = w.ListView6;
    const auto rows = static_cast<int>(table.row_count());
    for (int k = 0; k < parameter_catalogue_size; ++k) {
        const std::optional<RegisterAddress> address = get_3x_register_address(k);
        if (!address || address->cell.row > rows) continue;
        const auto [row, column] = address->cell;
        const std::optional<double> value = mapped_value_of(w, address->offset);
        const std::string text = value ? modbus::value_text(*value) : unassigned_value;
        table.set_cell(row, column, text);
        if (!w.log.log_closed) log_measurement(w, table.cell(row, column - 1), text);
    }
}

}  // namespace

void relay_mapped_values(MainWindow& w) {
    const int tab = w.SSTab1.tab();
    if (tab == tab_user_assigned_register && !w.polling.normal_data_mode) show_mapped_values(w);
    w.polling.mapped_value_count = 0;
    w.Timer1.set_enabled(false);
    // Tabs 0, 2 and 3 poll nothing: the word read stays off there.
    if (!is_measurement_tab(tab)) return;
    w.Timer5.set_interval(word_read_tick_ms);
    w.Timer5.set_enabled(true);
}

}  // namespace tarvik
