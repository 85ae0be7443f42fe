#pragma once

#include <string>
#include <vector>

#include "platform/control.h"

namespace tarvik {

// A row of tabs. Selecting another tab, by the user or the program, runs on_click with the tab
// that was selected before; the tab chosen at design is set without it.
class TabControl : public Control {
  public:
    TabControl(std::vector<std::string> captions, int design_tab);

    const std::vector<std::string>& captions() const { return captions_; }
    int tab() const { return tab_; }
    void set_tab(int tab);

    std::function<void(int previous_tab)> on_click;

  private:
    std::vector<std::string> captions_;
    int tab_;
};

}  // namespace tarvik
