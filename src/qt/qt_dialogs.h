#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "platform/dialogs.h"

namespace tarvik::qt {

// A message box with one OK button that shows its text as it stands: texts carry what users and
// meters typed, such as a log's location, and are never read as markup.
std::unique_ptr<QMessageBox> plain_message_box(QMessageBox::Icon icon, const QString& caption,
                                               const QString& text, QWidget* parent = nullptr);

// Warning boxes opened once the running handler has returned; they do not block the event loop.
class QtDialogs : public Dialogs {
  public:
    void set_parent(QWidget* parent) { parent_ = parent; }
    void warning(const std::string& caption, const std::string& text) override;

  private:
    QPointer<QWidget> parent_;
};

}  // namespace tarvik::qt
