#pragma once

namespace tarvik {

struct MainWindow;

// Logs an exception reply with `code` for the block that was asked for.
void log_exception(MainWindow& w, int code);

}  // namespace tarvik
