/*
 * Presents a ReportList as a flat table whose row and column counts are the ones last announced to
 * the view. View row r is list row r + 1, so each notification converts a list row to a view row
 * before telling the view, and data ignores rows the list has that have not been announced yet.
 * Clearing and column changes reset the whole model.
 */
#include "qt/report_list_model.h"

#include "platform/report_list.h"

namespace tarvik::qt {

ReportListModel::ReportListModel(const ReportList& list, QObject* parent)
    : QAbstractTableModel(parent),
      list_(list),
      rows_(static_cast<int>(list.row_count())),
      columns_(static_cast<int>(list.columns().size())) {}

int ReportListModel::rowCount(const QModelIndex& parent) const {
    // A table has no children: any valid parent has zero rows, and the same holds for columns.
    return parent.isValid() ? 0 : rows_;
}

int ReportListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant ReportListModel::data(const QModelIndex& index, int role) const {
    // Only the display role is answered, and only for rows and columns already announced.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_ ||
        index.column() >= columns_) {
        return {};
    }
    return QString::fromStdString(list_.cell(index.row() + 1, index.column()));
}

QVariant ReportListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= columns_) {
        return {};
    }
    // Column headers come from the list's column texts; there are no vertical headers.
    return QString::fromStdString(list_.columns()[static_cast<std::size_t>(section)].text);
}

void ReportListModel::rows_inserted(int first_row, int count) {
    // List rows first_row to first_row + count - 1 become view rows first_row - 1 to first_row +
    // count - 2: first_row 5 and count 3 insert view rows 4 to 6.
    beginInsertRows({}, first_row - 1, first_row + count - 2);
    rows_ += count;
    endInsertRows();
}

void ReportListModel::rows_cleared() {
    beginResetModel();
    rows_ = 0;
    endResetModel();
}

void ReportListModel::cell_changed(int row, int sub_item) {
    const QModelIndex cell = index(row - 1, sub_item);
    emit dataChanged(cell, cell, {Qt::DisplayRole});
}

void ReportListModel::columns_changed() {
    beginResetModel();
    // Both counts are read again, since a reset makes the view query everything afresh.
    columns_ = static_cast<int>(list_.columns().size());
    rows_ = static_cast<int>(list_.row_count());
    endResetModel();
}

}  // namespace tarvik::qt
