/*
 * A caption with left or centred alignment. Both setters go through Control::update, so the view
 * hears of a change only when the value differs.
 */
#pragma once

#include <string>

#include "platform/control.h"

namespace tarvik {

enum class Alignment { left, centre };

class Label : public Control {
  public:
    const std::string& caption() const { return caption_; }
    void set_caption(const std::string& caption) { update(caption_, caption); }
    Alignment alignment() const { return alignment_; }
    void set_alignment(Alignment alignment) { update(alignment_, alignment); }

  private:
    std::string caption_;
    Alignment alignment_ = Alignment::left;
};

}  // namespace tarvik
