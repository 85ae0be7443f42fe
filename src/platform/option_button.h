#pragma once

#include <string>
#include <vector>

#include "platform/control.h"

namespace tarvik {

class OptionButton;

// The option buttons of one container: setting one true sets the others false.
class OptionGroup {
  public:
    void add(OptionButton& option) { members_.push_back(&option); }
    void clear_others(const OptionButton& chosen);

  private:
    std::vector<OptionButton*> members_;
};

// An option button. Setting its value to true runs on_click every time, as the program's mode
// switches rely on; setting it false runs nothing.
class OptionButton : public Control {
  public:
    explicit OptionButton(OptionGroup& group) : group_(group) { group_.add(*this); }

    const std::string& caption() const { return caption_; }
    void set_caption(const std::string& caption) { update(caption_, caption); }

    bool value() const { return value_; }
    void set_value(bool value);

    std::function<void()> on_click;

  private:
    friend class OptionGroup;
    OptionGroup& group_;
    std::string caption_;
    bool value_ = false;
};

}  // namespace tarvik
