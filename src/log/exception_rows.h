#pragma once

namespace tarvik {

struct MainWindow;

// Logs the exception reply in receive_buffer for the block that was asked for.
void log_exception(MainWindow& w);

}  // namespace tarvik
