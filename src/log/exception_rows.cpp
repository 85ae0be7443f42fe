#include "log/exception_rows.h"

#include "connection/main_window.h"

namespace tarvik {

void log_exception(MainWindow&) {}

}  // namespace tarvik
