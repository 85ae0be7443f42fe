#pragma once

#include <array>
#include <string>
#include <vector>

namespace tarvik {

class ReportList;

// One measured quantity: a float in the input-register pair at `offset`, shown as register
// number 30001 + offset beside its label.
struct TableEntry {
    int offset = 0;
    std::string label;
};

// The widths of the eleven columns, as divisors of the list's width.
using ColumnDivisors = std::array<double, 11>;

// What one parameter table is built from: its entries in register order, its row count and the
// divisors of its column widths.
struct ParameterTableLayout {
    const std::vector<TableEntry>& (*entries)();
    int rows;
    ColumnDivisors divisors;
};

// The smaller tables are built at once; the larger ones in two steps, the columns with rows 1
// to 91 and then the remaining rows.
enum class TableBuildStep { whole_table, columns_and_rows_to_91, rows_from_92 };

// The value columns (sub-items) of the three column groups; the label stands one to the left,
// the register number two.
inline constexpr std::array<int, 3> value_columns{2, 6, 10};

std::string register_number_text(int offset);

// Builds the step's part of the table: where the step starts at row 1, the eleven headed columns,
// each the list's width divided by its divisor; then the step's rows, added in one go. Entry i
// stands in row (i mod rows) + 1 of column group (i div rows) + 1, its value cell empty.
void build_parameter_table(ReportList& list, const ParameterTableLayout& layout,
                           TableBuildStep step);

// The value cell of entry `entry_index` in a table of `row_count` rows.
struct TableCell {
    int row = 0;
    int value_column = 0;
};
TableCell table_cell(int entry_index, int row_count);

}  // namespace tarvik
