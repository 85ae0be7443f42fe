#pragma once

#include <string>

namespace tarvik {

// Warning boxes: an exclamation icon, a caption, a text and one OK button. The app shows a box
// after the running handler has returned, so no handler ever waits inside a nested event loop.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    virtual void warning(const std::string& caption, const std::string& text) = 0;
};

}  // namespace tarvik
