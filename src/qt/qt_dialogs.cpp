#include "qt/qt_dialogs.h"

#include <QMessageBox>
#include <QTimer>

namespace tarvik::qt {

void QtDialogs::warning(const std::string& caption, const std::string& text) {
    QTimer::singleShot(0, [parent = parent_, caption = QString::fromStdString(caption),
                           text = QString::fromStdString(text)] {
        auto* box = new QMessageBox(QMessageBox::Warning, caption, text, QMessageBox::Ok, parent);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::ApplicationModal);
        box->open();
    });
}

}  // namespace tarvik::qt
