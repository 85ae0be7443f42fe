#include "setup/setup_requests.h"

#include "transport/meter_connection.h"
#include "window/main_window.h"
#include "window/status_texts.h"

namespace tarvik {

namespace {

void fail_search_page_request(MainWindow& w, RequestFailure failure) {
    w.setup.network_update_pending = false;
    w.error_in_scan.set_visible(true);
    w.error_in_scan.set_text(failure == RequestFailure::timeout ? device_disconnected
                                                                : invalid_reply);
    w.ListView2.set_enabled(true);
    w.setup.password_check_network = false;
}

}  // namespace

void take_setup_page_reply(MainWindow&, const OutstandingRequest&, std::span<const std::uint8_t>,
                           bool) {}

void fail_setup_page_request(MainWindow& w, const OutstandingRequest&, RequestFailure failure) {
    if (w.SSTab1.tab() == tab_search_devices) {
        fail_search_page_request(w, failure);
        return;
    }
    w.dialogs.warning(read_write_4x_caption,
                      failure == RequestFailure::timeout ? device_disconnected : invalid_reply);
    w.enter_4x_value.set_text("");
    close_meter_connection(w);
    w.SSTab1.raise_click(0);
}

}  // namespace tarvik
