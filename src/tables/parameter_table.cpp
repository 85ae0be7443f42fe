#include "tables/parameter_table.h"

#include <cmath>

#include "platform/report_list.h"

namespace tarvik {

namespace {

constexpr std::array<const char*, 11> headers{"Register", "Parameter", "Value", " ",
                                              "Register", "Parameter", "Value", " ",
                                              "Register", "Parameter", "Value"};

}  // namespace

std::string register_number_text(int offset) {
    return std::to_string(30001 + offset);
}

void add_table_columns(ReportList& list, const ColumnDivisors& divisors) {
    for (std::size_t k = 0; k < headers.size(); ++k) {
        const double divisor = divisors[k];
        const double exact = list.rect().width / divisor;
        // Whole divisors were divided in single precision, fractional ones in double.
        const double width =
            divisor == std::floor(divisor) ? static_cast<double>(static_cast<float>(exact)) : exact;
        list.add_column(static_cast<int>(k) + 1, headers[k], width);
    }
}

void add_table_rows(ReportList& list, std::span<const TableEntry> entries, int row_count,
                    int first_row, int last_row) {
    const auto entry_count = static_cast<int>(entries.size());
    for (int row = first_row; row <= last_row; ++row) {
        for (int group = 0; group < 3; ++group) {
            const int index = group * row_count + row - 1;
            if (index >= entry_count) break;
            const TableEntry& entry = entries[static_cast<std::size_t>(index)];
            const int value_column = value_columns[static_cast<std::size_t>(group)];
            if (group == 0) {
                list.add_row(row, register_number_text(entry.offset));
            } else {
                list.set_cell(row, value_column - 2, register_number_text(entry.offset));
            }
            list.set_cell(row, value_column - 1, entry.label);
            list.set_cell(row, value_column, "");
        }
    }
}

TableCell table_cell(int entry_index, int row_count) {
    return {entry_index % row_count + 1,
            value_columns[static_cast<std::size_t>(entry_index / row_count)]};
}

}  // namespace tarvik
