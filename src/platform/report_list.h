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

// A report list: headed columns and rows of cells. Rows are numbered from 1 and cells (sub-items)
// from 0, sub-item 0 being the row's own text. Adding a row past the end, or reading or writing a
// row or column that does not exist, throws: a wrong cell address is a program error, never a
// silently empty cell. A cell of an existing row that was never written reads as "".
class ReportList : public Control {
  public:
    void add_column(int index, const std::string& header, double width);
    const std::vector<ColumnHeader>& columns() const { return columns_; }

    void add_row(int index, const std::string& text);
    std::size_t row_count() const { return rows_.size(); }
    void clear_rows();

    const std::string& cell(int row, int sub_item) const;
    void set_cell(int row, int sub_item, const std::string& text);

    // The view's hooks: one cell changed, or rows or columns were added or removed.
    std::function<void(int row, int sub_item)> on_cell_update;
    std::function<void()> on_layout_update;

  private:
    std::vector<std::string>& row_cells(int row);
    const std::vector<std::string>& row_cells(int row) const;
    std::size_t column_index(int sub_item) const;

    std::vector<ColumnHeader> columns_;
    std::vector<std::vector<std::string>> rows_;
};

}  // namespace tarvik
