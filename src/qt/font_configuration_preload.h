#pragma once

#include <thread>

namespace tarvik::qt {

// Loads the system's font configuration on a thread of its own, from construction, while the
// application connects to the display: the window's first font would otherwise wait for it on
// the user-interface thread. Qt then finds it loaded. Waits for the thread when destroyed.
class FontConfigurationPreload {
  public:
    FontConfigurationPreload();
    ~FontConfigurationPreload();
    FontConfigurationPreload(const FontConfigurationPreload&) = delete;
    FontConfigurationPreload& operator=(const FontConfigurationPreload&) = delete;

  private:
    std::thread loading_;
};

}  // namespace tarvik::qt
