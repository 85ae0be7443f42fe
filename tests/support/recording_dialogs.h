/*
 * Stands in for the platform's dialogs: each warning is appended to shown, in call order, as a
 * caption and text pair that tests compare whole with ==.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace tarvik::testing {

struct ShownWarning {
    std::string caption;
    std::string text;
    friend bool operator==(const ShownWarning&, const ShownWarning&) = default;
};

// Records every warning box instead of showing it.
class RecordingDialogs : public Dialogs {
  public:
    void warning(const std::string& caption, const std::string& text) override {
        shown.push_back({caption, text});
    }
    std::vector<ShownWarning> shown;
};

}  // namespace tarvik::testing
