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

    // Runs the click handler for the tab shown, as code that calls the handler itself does.
    void raise_click(int previous_tab) {
        if (on_click) on_click(previous_tab);
    }

    std::function<void(int previous_tab)> on_click;

  private:
    std::vector<std::string> captions_;
    int tab_;
};

}  // namespace tarvik
