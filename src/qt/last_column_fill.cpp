/*
 * Keeps a tree's last column filling the viewport, through a helper object the tree owns. A
 * viewport resize refits at once. Changes to other columns' widths, the column count, rows, a
 * reset, or data in the last column queue a single fit for the next turn of the event loop. The
 * item model is looked up once, in the constructor, so it must be set on the tree beforehand.
 */
#include "qt/last_column_fill.h"

#include <QEvent>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

namespace tarvik::qt {

namespace {

class LastColumnFill : public QObject {
  public:
    explicit LastColumnFill(QTreeView* tree) : QObject(tree), tree_(tree) {
        tree->viewport()->installEventFilter(this);
        QHeaderView* header = tree->header();
        connect(header, &QHeaderView::sectionResized, this, [this](int column) {
            // Resizes of the last column are ignored because fit() makes them; otherwise each fit
            // would schedule another.
            if (column != last_column()) fit_soon();
        });
        connect(header, &QHeaderView::sectionCountChanged, this, [this] { fit_soon(); });
        QAbstractItemModel* items = tree->model();
        connect(items, &QAbstractItemModel::rowsInserted, this, [this] { fit_soon(); });
        connect(items, &QAbstractItemModel::modelReset, this, [this] { fit_soon(); });
        connect(items, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& first, const QModelIndex& last) {
                    // Only changes whose column range covers the last column can alter its needed
                    // width.
                    if (first.column() <= last_column() && last.column() >= last_column()) {
                        fit_soon();
                    }
                });
        fit_soon();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Fitting at once keeps the column's width tracking the viewport during a resize.
        if (event->type() == QEvent::Resize) fit();
        return QObject::eventFilter(watched, event);
    }

  private:
    int last_column() const { return tree_->header()->count() - 1; }

    // Cells change many at a time while a table is polled: one fit for all of them.
    void fit_soon() {
        // Later requests before the timer fires share the one pending fit.
        if (fit_pending_) return;
        fit_pending_ = true;
        // The zero-delay shot is tied to this object, so it is dropped if the helper goes first.
        QTimer::singleShot(0, this, [this] {
            fit_pending_ = false;
            fit();
        });
    }

    void fit() {
        const int last = last_column();
        // A tree with no columns gives -1 and is left alone.
        if (last < 0) return;
        QHeaderView* header = tree_->header();
        int others = 0;
        for (int column = 0; column < last; ++column) others += header->sectionSize(column);
        // Example: a viewport 500 wide with other columns of 120 and 80 leaves room 300. If 150 is
        // needed, the width is 300; if 350 is needed, it is 350 and a scroll bar appears.
        const int room = tree_->viewport()->width() - others;
        const QAbstractItemView& cells = *tree_;
        // Called through QAbstractItemView, where sizeHintForColumn is public; it still dispatches
        // to the tree's override.
        const int needed = std::max(header->sectionSizeHint(last), cells.sizeHintForColumn(last));
        header->resizeSection(last, std::max(room, needed));
    }

    QTreeView* tree_;
    bool fit_pending_ = false;
};

}  // namespace

void fill_with_last_column(QTreeView* tree) {
    new LastColumnFill(tree);
}

}  // namespace tarvik::qt
