#pragma once

#include <cstdint>
#include <string>

namespace tarvik {

struct MainWindow;

// The text the log gives an exception with `code`: the text shown for it, without the blank
// the screen's code 04 ends in.
std::string logged_exception_text(std::uint8_t code);

// Logs an exception reply with `code` for the block that was asked for: a meter failing or busy
// (codes 4 and 5) at the tab's first block gets a notice and is asked for that block again;
// every other exception gets one row per parameter of the block.
void log_exception(MainWindow& w, std::uint8_t code);

}  // namespace tarvik
