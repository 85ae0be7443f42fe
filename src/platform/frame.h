#pragma once

#include <string>

#include "platform/control.h"

namespace tarvik {

// A frame groups controls; the view places them inside it.
class Frame : public Control {
  public:
    const std::string& caption() const { return caption_; }
    void set_caption(const std::string& caption) { update(caption_, caption); }

  private:
    std::string caption_;
};

}  // namespace tarvik
