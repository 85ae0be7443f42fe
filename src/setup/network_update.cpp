#include "setup/network_update.h"

#include "window/main_window.h"

namespace tarvik {

void start_password_check(MainWindow&) {}

}  // namespace tarvik
