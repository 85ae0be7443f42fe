#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/control.h"

namespace tarvik {

struct ColumnHeader {
    std::string text;
    double width = 0;
};

// The cells of one row, from sub-item 0 (the row's own text) on.
using ReportRow = std::vector<std::string>;

// A report list: headed columns and rows of cells. Rows are numbered from 1 and cells (sub-items)
// from 0, sub-item 0 being the row's own text. Adding a row past the end, or reading or writing a
// row or column that does not exist, throws: a wrong cell address is a program error, never a
// silently empty cell. A cell of an existing row that was never written reads as "".
class ReportList : public Control {
  public:
    void add_column(int index, const std::string& header, double width);
    const std::vector<ColumnHeader>& columns() const { return columns_; }

    void add_row(int index, const std::string& text);
    // Inserts the rows at first_index, first_index + 1 ... in one step; a row may hold fewer
    // cells than there are columns, never more. Throws before changing anything.
    void add_rows(int first_index, std::vector<ReportRow> rows);
    std::size_t row_count() const { return rows_.size(); }
    void clear_rows();

    const std::string& cell(int row, int sub_item) const;
    void set_cell(int row, int sub_item, const std::string& text);

    // The user clicked row `row`; a disabled list does nothing.
    void item_click(int row) {
        if (enabled() && on_item_click) on_item_click(row);
    }
    std::function<void(int row)> on_item_click;

    // The view's hooks, each called once per change: one cell changed, columns were added,
    // `count` rows were inserted from `first_row` on, every row was removed.
    std::function<void(int row, int sub_item)> on_cell_update;
    std::function<void()> on_columns_update;
    std::function<void(int first_row, int count)> on_rows_insert;
    std::function<void()> on_rows_clear;

  private:
    std::size_t cells_per_row() const;
    std::vector<std::string>& row_cells(int row);
    const std::vector<std::string>& row_cells(int row) const;
    std::size_t column_index(int sub_item) const;

    std::vector<ColumnHeader> columns_;
    std::vector<ReportRow> rows_;
};

}  // namespace tarvik
