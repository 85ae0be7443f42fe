/*
 * Builds the test listener window: a SmallWindow over its form, with a port box, a listen button,
 * a log box, a send box and a send button in its reading order. The log box refreshes itself from
 * its own text model, using the window's shared text box and button views only for the others.
 */
#include "qt/test_listener_view.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "qt/control_style.h"
#include "qt/control_views.h"
#include "qt/small_window.h"
#include "window/test_listener_window.h"

namespace tarvik::qt {

namespace {

// The window's log: a multi-line box with both scroll bars, kept at its end as lines come in.
QPlainTextEdit* show_log_box(TextBox& model, QWidget* parent) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setReadOnly(true);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto refresh = [&model, edit] {
        apply_control(model, edit, 0);
        QString text = QString::fromStdString(model.text());
        // The text is changed to LF line ends before it is compared with the box's plain text. An
        // unchanged log then compares equal, so it is not set again and rescrolled on every
        // update.
        text.replace("\r\n", "\n");
        if (edit->toPlainText() == text) return;
        edit->setPlainText(text);
        // Moving the scroll bar to its maximum after each change keeps the newest line in view.
        edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum());
    };
    model.on_view_update = refresh;
    unhook_on_destroy(model, edit);
    refresh();
    return edit;
}

}  // namespace

QWidget* show_test_listener_window(TestListenerWindow& form, QWidget* owner) {
    auto* window = new SmallWindow(form.form, owner, [&form] { form.form.set_visible(false); });
    show_label(form.Label2, window);
    set_reading_order({show_text_box(form.txtPort, window),
                       show_command_button(form.cmdListen, window),
                       show_log_box(form.txtStatus, window), show_text_box(form.txtSend, window),
                       show_command_button(form.cmdSend, window)});
    return window;
}

}  // namespace tarvik::qt
