#pragma once

#include <string>
#include <vector>

#include "platform/control.h"

namespace tarvik {

// A drop-down selector. Setting the list index (by the user or the program) selects that item's
// text and runs on_click; -1 selects nothing.
class ComboBox : public Control {
  public:
    const std::vector<std::string>& items() const { return items_; }
    void add_item(const std::string& item);

    int list_index() const { return list_index_; }
    void set_list_index(int index);

    const std::string& text() const { return text_; }
    void set_text(const std::string& text) { update(text_, text); }

    std::function<void()> on_click;

  private:
    std::vector<std::string> items_;
    int list_index_ = -1;
    std::string text_;
};

}  // namespace tarvik
