/*
 * Keeps the options of a group exclusive: clear_others resets the other members directly,
 * notifying their views without running their on_click.
 */
#include "platform/option_button.h"

namespace tarvik {

void OptionGroup::clear_others(const OptionButton& chosen) {
    for (OptionButton* member : members_) {
        if (member != &chosen && member->value_) {
            member->value_ = false;
            member->notify_view();
        }
    }
}

void OptionButton::set_value(bool value) {
    if (!value) {
        update(value_, false);
        return;
    }
    group_.clear_others(*this);
    update(value_, true);
    // This runs even when the value was already true.
    if (on_click) on_click();
}

}  // namespace tarvik
