#pragma once

#include <array>
#include <span>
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

// The larger tables are built in two steps: the columns and rows 1 to 91, then the rest.
inline constexpr int first_build_last_row = 91;

// The value columns (sub-items) of the three column groups; the label stands one to the left,
// the register number two.
inline constexpr std::array<int, 3> value_columns{2, 6, 10};

std::string register_number_text(int offset);

// Adds the eleven headed columns, each the list's width divided by its divisor.
void add_table_columns(ReportList& list, const ColumnDivisors& divisors);

// Adds rows first_row to last_row (from 1) of a table of `row_count` rows: entry i stands in row
// (i mod row_count) + 1 of column group (i div row_count) + 1, its value cell empty.
void add_table_rows(ReportList& list, std::span<const TableEntry> entries, int row_count,
                    int first_row, int last_row);

// The value cell of entry `entry_index` in a table of `row_count` rows.
struct TableCell {
    int row = 0;
    int value_column = 0;
};
TableCell table_cell(int entry_index, int row_count);

}  // namespace tarvik
