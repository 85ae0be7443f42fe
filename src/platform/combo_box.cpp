/*
 * Holds a selector's list as shared texts plus per-index overrides, with the selection and the
 * text kept apart. item looks an index up in the overrides before the shared texts.
 */
#include "platform/combo_box.h"

#include <stdexcept>
#include <utility>

namespace tarvik {

namespace {

const SharedSelectorTexts& no_texts() {
    // One shared empty list, so texts_ is never null and item_count can always dereference it.
    static const SharedSelectorTexts empty = std::make_shared<const SelectorTexts>();
    return empty;
}

}  // namespace

ComboBox::ComboBox() : texts_(no_texts()) {}

void ComboBox::set_items(SharedSelectorTexts texts, SelectorOverrides overrides) {
    if (!texts) throw std::invalid_argument("selector list without texts");
    const auto count = static_cast<int>(texts->size());
    // Every override is checked before anything is assigned, so a throw leaves the old list and
    // selection in place.
    for (const auto& [index, text] : overrides) {
        if (index < 0 || index >= count) {
            throw std::out_of_range("selector override index " + std::to_string(index) +
                                    " out of range");
        }
    }
    texts_ = std::move(texts);
    overrides_ = std::move(overrides);
    list_index_ = -1;
    if (on_list_update) on_list_update();
}

const std::string& ComboBox::item(int index) const {
    check_index(index, 0);
    if (const auto found = overrides_.find(index); found != overrides_.end()) return found->second;
    return (*texts_)[static_cast<std::size_t>(index)];
}

void ComboBox::set_list_index(int index) {
    // -1 is allowed and keeps the text. The view is notified and on_click runs even when the index
    // is unchanged.
    check_index(index, -1);
    list_index_ = index;
    if (index >= 0) text_ = item(index);
    notify_view();
    if (on_click) on_click();
}

void ComboBox::check_index(int index, int lowest) const {
    if (index < lowest || index >= item_count()) {
        throw std::out_of_range("selector list index " + std::to_string(index) + " out of range");
    }
}

}  // namespace tarvik
