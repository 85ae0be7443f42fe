/*
 * Builds the Qt widgets of two tab pages from the main window's control models. Each function
 * makes a container frame first, then the controls inside it with the frame as parent. It then
 * passes the widgets that take input to set_reading_order in the order the user steps through
 * them. Controls made straight on the page get `top_shift`, so they count from the same origin as
 * the frames that hold the others.
 */
#include "qt/setup_pages_view.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>

#include "qt/control_style.h"
#include "qt/control_views.h"
#include "qt/picture_views.h"
#include "window/main_window.h"

namespace tarvik::qt {

void show_setup_page(MainWindow& w, QWidget* page, int top_shift) {
    // The frames are made before their children because the children take them as parent; the two
    // mode buttons share this one.
    QWidget* mode_frame = show_frame(w.Frame2, page, top_shift);
    QWidget* read_mode = show_option_button(w.read_select, mode_frame);
    QWidget* write_mode = show_option_button(w.write_select, mode_frame);
    QWidget* value_frame = show_frame(w.Frame1, page, top_shift);
    show_label(w.Label4, value_frame);
    show_label(w.Label5, value_frame);
    QWidget* value = show_text_box(w.enter_4x_value, value_frame);
    QWidget* send = show_command_button(w.SEND, value_frame);
    // The selector lies over the value frame, on the row of its caption "Parameter".
    QWidget* parameter = show_combo_box(w.Combo1, page, top_shift);
    QWidget* status = show_text_box(w.transaction, page, top_shift);
    // The picture takes no input, so it has no place in the reading order.
    show_network_picture(w.Picture1, page, top_shift);
    // The reading order differs from the order of making: the selector, made after the value
    // frame's widgets, is stepped to before the value box.
    set_reading_order({read_mode, write_mode, parameter, value, send, status});
}

void show_search_page(MainWindow& w, QWidget* page, int top_shift) {
    QWidget* list = show_report_list(w.ListView2, page, top_shift);
    QWidget* search = show_command_button(w.Command7, page, top_shift);
    QWidget* status = show_text_box(w.error_in_scan, page, top_shift);
    // Its widget is not kept: nothing is placed in it here and it has no place in the reading
    // order.
    show_frame(w.password_check, page, top_shift);

    QWidget* frame = show_frame(w.network_parameter_window, page, top_shift);
    // These lambdas hold the frame, or the page and shift, so that each row's widgets can be made
    // inline in the list below with the right parent.
    auto caption = [frame](CommandButton& button) -> QWidget* {
        return show_command_button(button, frame);
    };
    auto box = [frame](TextBox& text_box) -> QWidget* { return show_text_box(text_box, frame); };
    // The IP address boxes belong to the page and lie over the frame's first row.
    auto address_box = [page, top_shift](TextBox& text_box) -> QWidget* {
        return show_text_box(text_box, page, top_shift);
    };
    // Each row of the frame, its caption first; a braced list is evaluated left to right, so the
    // widgets are also made in this order.
    set_reading_order({list,
                       search,
                       status,
                       caption(w.Command1),
                       address_box(w.ip_address_byte_1),
                       address_box(w.ip_address_byte_2),
                       address_box(w.ip_address_byte_3),
                       address_box(w.ip_address_byte_4),
                       caption(w.Command2),
                       box(w.subnet_mask_byte_1),
                       box(w.subnet_mask_byte_2),
                       box(w.subnet_mask_byte_3),
                       box(w.subnet_mask_byte_4),
                       caption(w.Command3),
                       box(w.default_gateway_byte_1),
                       box(w.default_gateway_byte_2),
                       box(w.default_gateway_byte_3),
                       box(w.default_gateway_byte_4),
                       caption(w.Command6),
                       box(w.server_port),
                       caption(w.Command4),
                       box(w.hostname),
                       show_command_button(w.update, frame)});
    // The nine dot labels between the octet boxes take no input, so they are made after the
    // reading order is set, each as a child of the frame.
    for (Label* dot : {&w.Label6, &w.Label7, &w.Label8, &w.Label9, &w.Label10, &w.Label11,
                       &w.Label13, &w.Label12, &w.Label14}) {
        show_label(*dot, frame);
    }
}

}  // namespace tarvik::qt
