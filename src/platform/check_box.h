#pragma once

#include <string>

#include "platform/control.h"

namespace tarvik {

// A check box: 0 unticked, 1 ticked. A change of the value runs on_click.
class CheckBox : public Control {
  public:
    const std::string& caption() const { return caption_; }
    void set_caption(const std::string& caption) { update(caption_, caption); }

    int value() const { return value_; }
    void set_value(int value) {
        if (value == value_) return;
        value_ = value;
        notify_view();
        if (on_click) on_click();
    }

    std::function<void()> on_click;

  private:
    std::string caption_;
    int value_ = 0;
};

}  // namespace tarvik
