#pragma once

#include <QAbstractTableModel>

namespace tarvik {
class ReportList;
}

namespace tarvik::qt {

// A report list as a Qt item model: the view asks for the cells it paints, so a table of
// thousands of cells costs nothing until it is seen, and a cell write repaints that cell alone.
class ReportListModel : public QAbstractTableModel {
  public:
    explicit ReportListModel(const ReportList& list, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The list changed: rows were added after first_row - 1, all rows went, a cell was written,
    // or the columns changed.
    void rows_inserted(int first_row, int count);
    void rows_cleared();
    void cell_changed(int row, int sub_item);
    void columns_changed();

  private:
    const ReportList& list_;
    // What the view has been told of; the list itself changes before it notifies.
    int rows_ = 0;
    int columns_ = 0;
};

}  // namespace tarvik::qt
