#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/dialogs.h"

namespace tarvik::qt {

// Warning boxes opened once the running handler has returned; they do not block the event loop.
class QtDialogs : public Dialogs {
  public:
    void set_parent(QWidget* parent) { parent_ = parent; }
    void warning(const std::string& caption, const std::string& text) override;

  private:
    QPointer<QWidget> parent_;
};

}  // namespace tarvik::qt
