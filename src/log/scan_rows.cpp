#include "log/scan_rows.h"

#include "connection/main_window.h"

namespace tarvik {

void log_measurement(MainWindow&) {}

}  // namespace tarvik
