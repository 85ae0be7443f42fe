/*
 * Makes the three small dialogs of the main window, each a SmallWindow over its form model with
 * its controls as children and `owner` as its Qt parent. The device status window's close box only
 * hides its model. The two password windows call their model's unload, so closing them also ends
 * the network update through their unload handlers. Each window names the widget that has focus
 * when it opens.
 */
#include "qt/small_windows_view.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "qt/control_style.h"
#include "qt/control_views.h"
#include "qt/picture_views.h"
#include "qt/small_window.h"
#include "window/main_window.h"

namespace tarvik::qt {

namespace {

void show_device_status_window(DeviceStatusWindow& form, QWidget* owner) {
    // The new window is not kept in a variable: the model's hook and the Qt parent are what reach
    // it afterwards.
    auto* window = new SmallWindow(form.form, owner, [&form] { form.form.set_visible(false); });
    show_label(form.Label1, window);
    window->focus_on_open(show_command_button(form.Command1, window));
}

void show_password_window(PasswordWindow& form, QWidget* owner) {
    auto* window = new SmallWindow(form.form, owner, [&form] { form.unload(); });
    QWidget* frame = show_frame(form.Frame1, window);
    show_label(form.form3_hostname_label, frame);
    QWidget* host_name = show_text_box(form.form3_hostname, frame);
    show_label(form.Label1, frame);
    QWidget* address = show_text_box(form.form3_ip_address, frame);
    show_label(form.Password, frame);
    QWidget* password = show_text_box(form.form3_password, frame);
    QWidget* ok = show_command_button(form.form3_password_ok, frame);
    set_reading_order({host_name, address, password, ok});
    // The password box gets the focus, not the first box in the order, because update_Click has
    // already filled in the host name and address.
    window->focus_on_open(password);
}

void show_authentication_info_window(AuthenticationInfoWindow& form, QWidget* owner) {
    auto* window = new SmallWindow(form.form, owner, [&form] { form.unload(); });
    show_error_sign(form.Picture1, window);
    show_label(form.Label1, window);
    window->focus_on_open(show_command_button(form.Command1, window));
}

}  // namespace

void show_small_windows(MainWindow& w, QWidget* owner) {
    show_device_status_window(w.Form6, owner);
    show_password_window(w.Form3, owner);
    show_authentication_info_window(w.Form4, owner);
}

}  // namespace tarvik::qt
