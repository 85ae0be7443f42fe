#include "qt/setup_pages_view.h"

#include <QGroupBox>

#include "qt/control_views.h"
#include "window/main_window.h"

namespace tarvik::qt {

void show_setup_page(MainWindow& w, QWidget* page, int top_shift) {
    QWidget* mode_frame = show_frame(w.Frame2, page, top_shift);
    show_option_button(w.read_select, mode_frame);
    show_option_button(w.write_select, mode_frame);
    QWidget* value_frame = show_frame(w.Frame1, page, top_shift);
    show_text_box(w.enter_4x_value, value_frame);
    show_command_button(w.SEND, value_frame);
    show_combo_box(w.Combo1, page, top_shift);
    show_text_box(w.transaction, page, top_shift);
}

void show_search_page(MainWindow& w, QWidget* page, int top_shift) {
    show_report_list(w.ListView2, page, top_shift);
    show_text_box(w.error_in_scan, page, top_shift);
    show_frame(w.password_check, page, top_shift);
}

}  // namespace tarvik::qt
