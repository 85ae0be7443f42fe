#include "connection/measurement_status.h"

#include "connection/main_window.h"

namespace tarvik {

void show_measurement_status(MainWindow& w, const std::string& text) {
    w.ipaddress_check_for_3x.set_visible(true);
    w.ipaddress_check_for_3x.set_text(text);
}

}  // namespace tarvik
