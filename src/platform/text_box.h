#pragma once

#include <string>

#include "platform/control.h"

namespace tarvik {

// A text box. Every write of the text that changes it runs on_change, whether the user typed it
// or the program wrote it; the view's own writes go through set_text as well.
class TextBox : public Control {
  public:
    const std::string& text() const { return text_; }
    void set_text(const std::string& text);

    bool locked() const { return locked_; }
    void set_locked(bool locked) { update(locked_, locked); }

    // A key typed by the user: the handler may change it or cancel it by setting it to 0.
    // Returns the key to insert (0: none).
    int key_press(int key_ascii);

    std::function<void()> on_change;
    std::function<void(int& key_ascii)> on_key_press;

  private:
    std::string text_;
    bool locked_ = false;
};

}  // namespace tarvik
