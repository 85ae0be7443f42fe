#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/control.h"

namespace tarvik {

// The texts of a selector list, held once and shared by every selector that shows them.
using SelectorTexts = std::vector<std::string>;
using SharedSelectorTexts = std::shared_ptr<const SelectorTexts>;
// A selector's own texts at a few list indexes, shown in place of the shared ones.
using SelectorOverrides = std::map<int, std::string>;

// A drop-down selector. Setting the list index (by the user or the program) selects that item's
// text and runs on_click; -1 selects nothing.
class ComboBox : public Control {
  public:
    ComboBox();

    // Replaces the whole list in one step and notifies the view once, through on_list_update.
    // The texts must not be null and every override must name an index of the list. The selection
    // goes (list index -1) and the text stays, as after filling an empty list item by item.
    void set_items(SharedSelectorTexts texts, SelectorOverrides overrides = {});

    int item_count() const { return static_cast<int>(texts_->size()); }
    const std::string& item(int index) const;
    const SharedSelectorTexts& shared_items() const { return texts_; }
    const SelectorOverrides& item_overrides() const { return overrides_; }

    int list_index() const { return list_index_; }
    void set_list_index(int index);

    const std::string& text() const { return text_; }
    void set_text(const std::string& text) { update(text_, text); }

    std::function<void()> on_click;

    // The view's hook: the list was replaced (and with it the selection).
    std::function<void()> on_list_update;

  private:
    void check_index(int index, int lowest) const;

    SharedSelectorTexts texts_;
    SelectorOverrides overrides_;
    int list_index_ = -1;
    std::string text_;
};

}  // namespace tarvik
