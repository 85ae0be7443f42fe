#include "tables/user_assigned_register_table.h"

#include <array>

#include "tables/meter_measurements.h"
#include "tables/sag_swell_table.h"
#include "window/main_window.h"

namespace tarvik {

namespace {

// The user assignable registers cannot carry offset 82. Tab 7 names the system distortion
// totals in short, and the distortion quantities as the others: no "%", and "Har." before the
// harmonic's letter.
constexpr std::array<int, 1> left_out{82};
constexpr std::array<NamedOffset, 2> renamed{{{218, "Sys VTHD%"}, {220, "Sys ITHD%"}}};
constexpr MeasurementNaming naming{left_out, renamed, "", " Har."};

constexpr ParameterTableLayout layout{user_assigned_register_table,
                                      user_assigned_register_rows,
                                      {15, 8, 10, 41, 15, 8, 9, 41, 15, 6.15, 9}};

std::vector<TableEntry> make_entries() {
    std::vector<TableEntry> entries = meter_measurement_entries(naming);
    for (TableEntry& entry : event_record_entries({"Sag", "Swell", "Overcurrent"})) {
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

const std::vector<TableEntry>& user_assigned_register_table() {
    static const std::vector<TableEntry> entries = make_entries();
    return entries;
}

void load_uar1(MainWindow& w) {
    build_parameter_table(w.ListView6, layout, TableBuildStep::columns_and_rows_to_91);
}

void load_uar2(MainWindow& w) {
    build_parameter_table(w.ListView6, layout, TableBuildStep::rows_from_92);
    w.polling.monitoring_active = false;
}

}  // namespace tarvik
