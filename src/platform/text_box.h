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
    // Empties the box after overwriting the characters it held, for a secret such as a password.
    void wipe_text();

    bool locked() const { return locked_; }
    void set_locked(bool locked) { update(locked_, locked); }

    // The box shows this character in place of each one typed; 0 shows the text.
    char password_char() const { return password_char_; }
    void set_password_char(char shown) { update(password_char_, shown); }

    // How many characters the user may type or paste; 0 for no limit. The program's writes are
    // not cut.
    int max_length() const { return max_length_; }
    void set_max_length(int length) { update(max_length_, length); }

    // A key typed by the user: the handler may change it or cancel it by setting it to 0.
    // Returns the key to insert (0: none).
    int key_press(int key_ascii);

    std::function<void()> on_change;
    std::function<void(int& key_ascii)> on_key_press;

  private:
    std::string text_;
    bool locked_ = false;
    char password_char_ = 0;
    int max_length_ = 0;
};

}  // namespace tarvik
