/*
 * Builds the three-group, eleven-column parameter tables and finds an entry's value cell. Entries
 * fill the groups column by column: entry i goes in row i % rows + 1 of group i / rows, with its
 * register number two cells and its label one cell to the left of the group's value column.
 * build_parameter_table adds the columns only in a step that starts at row 1. The rows_from_92
 * step must therefore follow the columns_and_rows_to_91 step on the same list.
 */
#include "tables/parameter_table.h"

#include <cmath>

#include "platform/report_list.h"

namespace tarvik {

namespace {

constexpr std::array<const char*, 11> headers{"Register", "Parameter", "Value", " ",
                                              "Register", "Parameter", "Value", " ",
                                              "Register", "Parameter", "Value"};

constexpr int first_step_last_row = 91;

void add_columns(ReportList& list, const ColumnDivisors& divisors) {
    for (std::size_t k = 0; k < headers.size(); ++k) {
        const double divisor = divisors[k];
        const double exact = list.rect().width / divisor;
        // Whole divisors were divided in single precision, fractional ones in double.
        const double width =
            divisor == std::floor(divisor) ? static_cast<double>(static_cast<float>(exact)) : exact;
        list.add_column(static_cast<int>(k) + 1, headers[k], width);
    }
}

ReportRow table_row(const ParameterTableLayout& layout, int row) {
    const std::vector<TableEntry>& entries = layout.entries();
    ReportRow cells(headers.size());
    for (std::size_t group = 0; group < value_columns.size(); ++group) {
        const auto index =
            group * static_cast<std::size_t>(layout.rows) + static_cast<std::size_t>(row - 1);
        // Indexes grow with the group, so once one group runs past the entries, every later group
        // would too; the rest of the row stays empty.
        if (index >= entries.size()) break;
        const auto value_column = static_cast<std::size_t>(value_columns[group]);
        // For value column 6, the register number goes in cell 4 and the label in cell 5; the
        // value cell itself stays empty.
        cells[value_column - 2] = register_number_text(entries[index].offset);
        cells[value_column - 1] = entries[index].label;
    }
    return cells;
}

}  // namespace

std::string register_number_text(int offset) {
    // Offset 0 becomes register 30001, and offset 580 becomes 30581.
    return std::to_string(30001 + offset);
}

void build_parameter_table(ReportList& list, const ParameterTableLayout& layout,
                           TableBuildStep step) {
    // whole_table covers rows 1 to layout.rows in one step; a 200-row layout built in two steps
    // covers rows 1 to 91 and then rows 92 to 200.
    const int first_row = step == TableBuildStep::rows_from_92 ? first_step_last_row + 1 : 1;
    const int last_row =
        step == TableBuildStep::columns_and_rows_to_91 ? first_step_last_row : layout.rows;
    if (first_row == 1) add_columns(list, layout.divisors);
    std::vector<ReportRow> rows;
    rows.reserve(static_cast<std::size_t>(last_row - first_row + 1));
    for (int row = first_row; row <= last_row; ++row) rows.push_back(table_row(layout, row));
    list.add_rows(first_row, std::move(rows));
}

// Reverses the placement used by table_row: with 91 rows, entry 100 lands in row 10 of group 1,
// value column 6.
TableCell table_cell(int entry_index, int row_count) {
    return {entry_index % row_count + 1,
            value_columns[static_cast<std::size_t>(entry_index / row_count)]};
}

}  // namespace tarvik
