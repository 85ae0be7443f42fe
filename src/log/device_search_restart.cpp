/*
 * Clears the found devices and the scan error, turns on search mode and disables Timer2 so that it
 * fires once. It then closes the socket and sends query 0, 0 again.
 */
#include "log/device_search_restart.h"

#include "connection/main_window.h"
#include "connection/send_query.h"

namespace tarvik {

void restart_device_search(MainWindow& w) {
    w.found_device_count = 0;
    w.error_in_scan.set_visible(false);
    w.ListView2.clear_rows();
    w.ListView2.set_enabled(true);
    w.device_search_mode = true;
    w.Timer2.set_enabled(false);
    w.close_after_network_write = false;
    w.sockMain.close();
    send_query(w, 0, 0);
}

}  // namespace tarvik
