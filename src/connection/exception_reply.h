#pragma once

#include <string_view>

namespace tarvik {

struct MainWindow;

// The text shown for a Modbus exception code 1 to 5; empty for any other code.
std::string_view exception_text(int code);

// Shows the exception reply in receive_buffer where its request came from: the status box of
// tab 0, a message box for the other pages, and the status line of the measurement tabs, where
// the log records it too.
void show_exception_reply(MainWindow& w);

}  // namespace tarvik
