#pragma once

#include <QStyledItemDelegate>

namespace tarvik::qt {

// Paints a report list's cells as the standard delegate does, but lays a plain one-line text out
// once where the standard delegate lays it out five times: the first paint of the table the
// window opens on is most of what start-up waits for. Cells that show anything besides their
// text (a selection, the focus, a check box, an icon, a background), wrap it, or align it
// otherwise than to the left are painted by the standard delegate itself.
class ReportCellDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

}  // namespace tarvik::qt
