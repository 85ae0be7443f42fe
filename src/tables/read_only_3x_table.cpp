#include "tables/read_only_3x_table.h"

#include "tables/meter_measurements.h"
#include "window/main_window.h"

namespace tarvik {

namespace {

// Tab 1 marks the distortion totals of a phase with "%" and its distortion harmonics by letter
// alone.
constexpr MeasurementNaming naming{{}, {}, "%", ""};

constexpr ParameterTableLayout layout{
    read_only_3x_table, read_only_3x_rows, {15, 6.15, 10, 41, 15, 8, 9, 41, 15, 8, 9}};

}  // namespace

const std::vector<TableEntry>& read_only_3x_table() {
    static const std::vector<TableEntry> entries = meter_measurement_entries(naming);
    return entries;
}

void load_3x(MainWindow& w) {
    build_parameter_table(w.ListView1, layout, TableBuildStep::whole_table);
    w.polling.monitoring_active = false;
}

}  // namespace tarvik
