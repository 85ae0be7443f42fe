#pragma once

#include <QAbstractItemModel>
#include <QTabWidget>
#include <QTreeView>

#include "qt/main_window_view.h"

namespace tarvik::testing {

// The text a table view shows in a cell, as its model gives it to the view.
inline QString cell_text(const QTreeView& table, int row, int column) {
    return table.model()->index(row, column).data().toString();
}

// Shows the window on `tab` (a page's widgets are made when it is first shown) and returns the
// page's table, or nullptr.
inline QTreeView* shown_page_table(qt::MainWindowView& view, int tab) {
    view.show();
    view.tabs()->setCurrentIndex(tab);
    return view.tabs()->widget(tab)->findChild<QTreeView*>();
}

}  // namespace tarvik::testing
