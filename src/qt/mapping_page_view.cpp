/*
 * Builds the mapping tab. A frame holds, for each mapping row, a check box, a caption and a
 * selector, followed by read and write buttons. Tab visits each row's check box and selector in
 * turn, then read and write, and skips the captions. Row widgets take no top shift, since they sit
 * inside the frame.
 */
#include "qt/mapping_page_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <vector>

#include "assignable/mapping_rows.h"
#include "assignable/parameter_catalogue.h"
#include "qt/control_style.h"
#include "qt/control_views.h"
#include "window/main_window.h"

namespace tarvik::qt {

void show_mapping_page(MainWindow& w, QWidget* page, int top_shift) {
    QWidget* frame = show_frame(w.Frame3, page, top_shift);
    // The registers are numbered down the left column, then down the right one.
    std::vector<QWidget*> reading_order;
    for (int row = 1; row <= mapping_row_count; ++row) {
        reading_order.push_back(show_check_box(row_check_box(w, row), frame));
        show_label(row_caption(w, row), frame);
        reading_order.push_back(show_combo_box(row_selector(w, row), frame));
    }
    reading_order.push_back(show_command_button(w.read, frame));
    reading_order.push_back(show_command_button(w.write, frame));
    set_reading_order(reading_order);
}

}  // namespace tarvik::qt
