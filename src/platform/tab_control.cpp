/*
 * Keeps the selected tab index. set_tab rejects indexes outside the captions and, on a real
 * change, notifies the view before passing the old tab to on_click.
 */
#include "platform/tab_control.h"

#include <stdexcept>
#include <utility>

namespace tarvik {

TabControl::TabControl(std::vector<std::string> captions, int design_tab)
    : captions_(std::move(captions)), tab_(design_tab) {}

void TabControl::set_tab(int tab) {
    if (tab < 0 || tab >= static_cast<int>(captions_.size())) {
        throw std::out_of_range("no tab " + std::to_string(tab));
    }
    if (tab == tab_) return;
    const int previous = tab_;
    tab_ = tab;
    notify_view();
    if (on_click) on_click(previous);
}

}  // namespace tarvik
