#pragma once

#include <string>

#include "platform/control.h"

namespace tarvik {

// A push button. The caption may carry an access key marked with "&".
class CommandButton : public Control {
  public:
    const std::string& caption() const { return caption_; }
    void set_caption(const std::string& caption) { update(caption_, caption); }

    // The user pressed it; a disabled button does nothing.
    void click() {
        if (enabled() && on_click) on_click();
    }

    std::function<void()> on_click;

  private:
    std::string caption_;
};

}  // namespace tarvik
