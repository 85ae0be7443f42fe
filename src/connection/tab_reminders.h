#pragma once

#include <string>

namespace tarvik {

// The box shown on entering a measurement tab: which "TOU Data & Energy Type" setting of tab 0
// the meter needs for that tab's data.
struct TabReminder {
    std::string title;
    std::string text;
};

// The reminder of tab 1, 4, 5, 6 or 7.
const TabReminder& tab_reminder(int tab);

}  // namespace tarvik
