#include "setup/search_page.h"

#include "transport/meter_connection.h"
#include "transport/send_query.h"
#include "window/main_window.h"

namespace tarvik {

void design_search_page(MainWindow& w) {
    w.ListView2.set_rect({1680, 720, 6615, 2775});
    w.error_in_scan.set_rect({10080, 3405, 4095, 615});
}

void load_search_devices(MainWindow&) {}

void enter_search_page(MainWindow& w) {
    w.txtHost.set_text("");
    w.error_in_scan.set_visible(false);
    w.Timer2.set_enabled(false);
    close_meter_connection(w);
    w.cmdConnect.set_enabled(true);
    w.transport.holding_register_request = false;
    w.password_check.set_visible(false);
}

void restart_device_search(MainWindow& w) {
    w.setup.found_device_count = 0;
    w.error_in_scan.set_visible(false);
    w.ListView2.clear_rows();
    w.ListView2.set_enabled(true);
    w.setup.device_search_mode = true;
    w.Timer2.set_enabled(false);
    w.setup.close_after_network_write = false;
    w.sockMain.close();
    send_query(w, 0, 0);
}

void device_search_timeout(MainWindow& w) {
    w.Form6.form.set_visible(true);
}

void take_datagram(MainWindow& w, std::span<const std::uint8_t>, const std::string&) {
    w.transport.connection_established = false;
    w.Timer3.set_enabled(false);
    w.Form6.form.set_visible(false);
}

void Form6_Command1_Click(MainWindow& w) {
    w.Form6.form.set_visible(false);
}

}  // namespace tarvik
