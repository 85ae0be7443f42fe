#include "qt/qt_dialogs.h"

#include <QTimer>

namespace tarvik::qt {

std::unique_ptr<QMessageBox> plain_message_box(QMessageBox::Icon icon, const QString& caption,
                                               const QString& text, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(icon, caption, text, QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    return box;
}

void QtDialogs::warning(const std::string& caption, const std::string& text) {
    QTimer::singleShot(0, [parent = parent_, caption = QString::fromStdString(caption),
                           text = QString::fromStdString(text)] {
        // A box over a window already closed (a save that fails as the program ends) stands
        // alone: one owned by the hidden window would keep the program running once closed.
        QWidget* owner = parent != nullptr && parent->isVisible() ? parent.data() : nullptr;
        QMessageBox* box = plain_message_box(QMessageBox::Warning, caption, text, owner).release();
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::ApplicationModal);
        box->open();
    });
}

}  // namespace tarvik::qt
