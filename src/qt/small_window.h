#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

namespace tarvik {
class Frame;
}

namespace tarvik::qt {

// A small window of the program over its model: `form` gives its caption, its size and whether
// it is shown. It never blocks the window it belongs to; its close box runs `close_box`, which
// is to hide the model (and run its unload handler). It opens centred on `owner`.
class SmallWindow : public QWidget {
  public:
    SmallWindow(Frame& form, QWidget* owner, std::function<void()> close_box);

    // The widget that has the keyboard whenever the window opens.
    void focus_on_open(QWidget* widget) { first_focus_ = widget; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void refresh();

    Frame& form_;
    QPointer<QWidget> owner_;
    std::function<void()> close_box_;
    QPointer<QWidget> first_focus_;
};

}  // namespace tarvik::qt
