#include "platform/combo_box.h"

#include <stdexcept>

namespace tarvik {

void ComboBox::add_item(const std::string& item) {
    items_.push_back(item);
    notify_view();
}

void ComboBox::set_list_index(int index) {
    if (index < -1 || index >= static_cast<int>(items_.size())) {
        throw std::out_of_range("selector list index " + std::to_string(index) + " out of range");
    }
    list_index_ = index;
    if (index >= 0) text_ = items_[static_cast<std::size_t>(index)];
    notify_view();
    if (on_click) on_click();
}

}  // namespace tarvik
