/*
 * Stores a report list as column headers and rows of cell strings. row_cells addresses rows from 1
 * and column_index addresses sub-items from 0, and both throw on any bad address. Each row is kept
 * at cells_per_row cells, so inserted rows are padded and added columns widen existing rows. Each
 * change raises its one view hook.
 */
#include "platform/report_list.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace tarvik {

namespace {

std::out_of_range bad_cell(const char* what, int value) {
    return std::out_of_range(std::string("report list: no ") + what + " " + std::to_string(value));
}

}  // namespace

void ReportList::add_column(int index, const std::string& header, double width) {
    // The index may be one past the last column, which appends. Widening adds empty cells at the
    // end of each row, so existing cells keep their sub-items.
    if (index < 1 || index > static_cast<int>(columns_.size()) + 1) throw bad_cell("column", index);
    columns_.insert(columns_.begin() + (index - 1), ColumnHeader{header, width});
    for (auto& cells : rows_) cells.resize(cells_per_row());
    if (on_columns_update) on_columns_update();
}

void ReportList::add_row(int index, const std::string& text) {
    add_rows(index, {ReportRow{text}});
}

void ReportList::add_rows(int first_index, std::vector<ReportRow> rows) {
    if (first_index < 1 || first_index > static_cast<int>(rows_.size()) + 1) {
        throw bad_cell("row", first_index);
    }
    // Every row is checked and padded before the insert, so a bad row throws while the list is
    // still untouched.
    const std::size_t cells = cells_per_row();
    for (ReportRow& row : rows) {
        if (row.size() > cells) throw bad_cell("sub-item", static_cast<int>(cells));
        row.resize(cells);
    }
    // An empty batch inserts nothing and raises no hook, though its index was still checked.
    if (rows.empty()) return;
    rows_.insert(rows_.begin() + (first_index - 1), std::make_move_iterator(rows.begin()),
                 std::make_move_iterator(rows.end()));
    if (on_rows_insert) on_rows_insert(first_index, static_cast<int>(rows.size()));
}

void ReportList::clear_rows() {
    rows_.clear();
    if (on_rows_clear) on_rows_clear();
}

const std::string& ReportList::cell(int row, int sub_item) const {
    return row_cells(row)[column_index(sub_item)];
}

void ReportList::set_cell(int row, int sub_item, const std::string& text) {
    std::string& cell_text = row_cells(row)[column_index(sub_item)];
    // Writing the same text again raises no hook.
    if (cell_text == text) return;
    cell_text = text;
    if (on_cell_update) on_cell_update(row, sub_item);
}

// A list without columns still shows each row's own text.
std::size_t ReportList::cells_per_row() const {
    // Example: no columns give 1 cell per row, and three columns give 3.
    return std::max<std::size_t>(columns_.size(), 1);
}

std::vector<std::string>& ReportList::row_cells(int row) {
    if (row < 1 || row > static_cast<int>(rows_.size())) throw bad_cell("row", row);
    return rows_[static_cast<std::size_t>(row - 1)];
}

const std::vector<std::string>& ReportList::row_cells(int row) const {
    if (row < 1 || row > static_cast<int>(rows_.size())) throw bad_cell("row", row);
    return rows_[static_cast<std::size_t>(row - 1)];
}

std::size_t ReportList::column_index(int sub_item) const {
    if (sub_item < 0 || sub_item >= static_cast<int>(cells_per_row())) {
        throw bad_cell("sub-item", sub_item);
    }
    return static_cast<std::size_t>(sub_item);
}

}  // namespace tarvik
