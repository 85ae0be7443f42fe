#include "qt/setup_pages_view.h"

#include <QGroupBox>
#include <QLineEdit>

#include "qt/control_views.h"
#include "qt/picture_views.h"
#include "window/main_window.h"

namespace tarvik::qt {

void show_setup_page(MainWindow& w, QWidget* page, int top_shift) {
    QWidget* mode_frame = show_frame(w.Frame2, page, top_shift);
    show_option_button(w.read_select, mode_frame);
    show_option_button(w.write_select, mode_frame);
    QWidget* value_frame = show_frame(w.Frame1, page, top_shift);
    show_label(w.Label4, value_frame);
    show_label(w.Label5, value_frame);
    show_text_box(w.enter_4x_value, value_frame);
    show_command_button(w.SEND, value_frame);
    show_combo_box(w.Combo1, page, top_shift);
    show_text_box(w.transaction, page, top_shift);
    show_network_picture(w.Picture1, page, top_shift);
}

void show_search_page(MainWindow& w, QWidget* page, int top_shift) {
    show_report_list(w.ListView2, page, top_shift);
    show_command_button(w.Command7, page, top_shift);
    show_text_box(w.error_in_scan, page, top_shift);
    show_frame(w.password_check, page, top_shift);

    QWidget* frame = show_frame(w.network_parameter_window, page, top_shift);
    for (CommandButton* caption :
         {&w.Command1, &w.Command2, &w.Command3, &w.Command6, &w.Command4}) {
        show_command_button(*caption, frame);
    }
    for (TextBox* box :
         {&w.subnet_mask_byte_1, &w.subnet_mask_byte_2, &w.subnet_mask_byte_3,
          &w.subnet_mask_byte_4, &w.default_gateway_byte_1, &w.default_gateway_byte_2,
          &w.default_gateway_byte_3, &w.default_gateway_byte_4, &w.server_port, &w.hostname}) {
        show_text_box(*box, frame);
    }
    for (Label* dot : {&w.Label6, &w.Label7, &w.Label8, &w.Label9, &w.Label10, &w.Label11,
                       &w.Label13, &w.Label12, &w.Label14}) {
        show_label(*dot, frame);
    }
    show_command_button(w.update, frame);
    // The IP address boxes belong to the page and lie over the frame.
    for (TextBox* box :
         {&w.ip_address_byte_1, &w.ip_address_byte_2, &w.ip_address_byte_3, &w.ip_address_byte_4}) {
        show_text_box(*box, page, top_shift)->raise();
    }
}

}  // namespace tarvik::qt
