#include "platform/text_box.h"

namespace tarvik {

void TextBox::set_text(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    notify_view();
    if (on_change) on_change();
}

void TextBox::wipe_text() {
    if (text_.empty()) return;
    // Volatile, so the overwrite of characters about to be dropped is not optimised away.
    volatile char* characters = text_.data();
    for (std::size_t at = 0; at < text_.size(); ++at) characters[at] = 0;
    text_.clear();
    notify_view();
    if (on_change) on_change();
}

int TextBox::key_press(int key_ascii) {
    if (on_key_press) on_key_press(key_ascii);
    return key_ascii;
}

}  // namespace tarvik
