#include "assignable/mapping_requests.h"

#include "transport/meter_connection.h"
#include "window/main_window.h"
#include "window/status_texts.h"

namespace tarvik {

void take_mapping_page_reply(MainWindow&, const OutstandingRequest&, std::span<const std::uint8_t>,
                             bool) {}

void fail_mapping_page_request(MainWindow& w, const OutstandingRequest&, RequestFailure failure) {
    w.dialogs.warning(read_write_4x_caption,
                      failure == RequestFailure::timeout ? device_disconnected : invalid_reply);
    close_meter_connection(w);
    w.SSTab1.raise_click(0);
}

}  // namespace tarvik
