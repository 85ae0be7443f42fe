/*
 * Keeps a top-level dialog in step with its Frame model. The model's update hook calls refresh,
 * which copies caption, fixed size and visibility into the widget. The close box leaves the
 * decision to a callback instead of closing.
 */
#include "qt/small_window.h"

#include <QCloseEvent>
#include <utility>

#include "platform/frame.h"
#include "qt/control_style.h"

namespace tarvik::qt {

SmallWindow::SmallWindow(Frame& form, QWidget* owner, std::function<void()> close_box)
    : QWidget(owner, Qt::Dialog), form_(form), owner_(owner), close_box_(std::move(close_box)) {
    setWindowModality(Qt::NonModal);
    setFont(default_window_font());
    form_.on_view_update = [this] { refresh(); };
    unhook_on_destroy(form_, this);
    refresh();
}

void SmallWindow::refresh() {
    setWindowTitle(QString::fromStdString(form_.caption()));
    setFixedSize(to_pixels(form_.rect().width), to_pixels(form_.rect().height));
    const bool shown = form_.visible();
    // Leaving early when visibility has not changed keeps an update from recentring or raising a
    // window that is already open.
    if (shown == isVisible()) return;
    if (shown && owner_) {
        move(owner_->window()->geometry().center() - rect().center());
    }
    setVisible(shown);
    if (!shown) return;
    raise();
    activateWindow();
    if (first_focus_) first_focus_->setFocus();
}

void SmallWindow::closeEvent(QCloseEvent* event) {
    // Qt does not close the widget; whether it hides is left to close_box_ and the model.
    event->ignore();
    if (close_box_) close_box_();
}

}  // namespace tarvik::qt
