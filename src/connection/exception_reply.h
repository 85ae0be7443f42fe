#pragma once

#include <cstdint>

namespace tarvik {

struct MainWindow;

// Shows an exception reply with `code` where its request came from: the status box of tab 0, a
// message box for the other pages, and the status line of the measurement tabs, where the log
// records it too.
void show_exception_reply(MainWindow& w, std::uint8_t code);

}  // namespace tarvik
