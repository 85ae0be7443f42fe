#pragma once

class QTreeView;

namespace tarvik::qt {

// Keeps the list's last column as wide as the room its other columns leave, yet never narrower
// than its header and cells need, so a horizontal scroll bar shows only when the columns truly
// do not fit. The other columns keep their widths.
void fill_with_last_column(QTreeView* tree);

}  // namespace tarvik::qt
