#include "qt/mapping_page_view.h"

#include <QGroupBox>

#include "assignable/mapping_rows.h"
#include "assignable/parameter_catalogue.h"
#include "qt/control_views.h"
#include "window/main_window.h"

namespace tarvik::qt {

void show_mapping_page(MainWindow& w, QWidget* page, int top_shift) {
    QWidget* frame = show_frame(w.Frame3, page, top_shift);
    for (int row = 1; row <= mapping_row_count; ++row) {
        show_check_box(row_check_box(w, row), frame);
        show_label(row_caption(w, row), frame);
        show_combo_box(row_selector(w, row), frame);
    }
    show_command_button(w.read, frame);
    show_command_button(w.write, frame);
}

}  // namespace tarvik::qt
