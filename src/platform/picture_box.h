#pragma once

#include "platform/control.h"

namespace tarvik {

// A picture box: a fixed picture, drawn by the view, with no behaviour of its own.
class PictureBox : public Control {};

}  // namespace tarvik
