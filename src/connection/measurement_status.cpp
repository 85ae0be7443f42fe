/*
 * Reports whether monitoring runs, judged only by the connect button's caption, and shows a text
 * in the measurement tabs' status line.
 */
#include "connection/measurement_status.h"

#include "window/main_window.h"
#include "window/status_texts.h"

namespace tarvik {

bool monitoring_engaged(const MainWindow& w) {
    return w.cmdConnect.caption() == disconnect_caption;
}

void show_measurement_status(MainWindow& w, const std::string& text) {
    w.ipaddress_check_for_3x.set_visible(true);
    w.ipaddress_check_for_3x.set_text(text);
}

}  // namespace tarvik
