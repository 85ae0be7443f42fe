#include "log/log_workbook.h"

#include "connection/main_window.h"

namespace tarvik {

void open_log_workbook(MainWindow& w) {
    w.log_closed = false;
}

void connection_start_timing(MainWindow&) {}

void closing_timing(MainWindow& w) {
    w.log_closed = true;
}

}  // namespace tarvik
