/*
 * True only when the host box parses as a dotted address.
 */
#include "connection/address_check.h"

#include "connection/measurement_status.h"
#include "tables/measurement_tabs.h"
#include "transport/endpoint_text.h"
#include "window/main_window.h"
#include "window/status_texts.h"

namespace tarvik {

bool ipaddress_value_check(MainWindow& w) {
    const std::string& text = w.txtHost.text();
    // An empty box on a measurement tab also shows the address prompt and disables Connect.
    if (text.empty()) {
        if (is_measurement_tab(w.SSTab1.tab())) {
            show_measurement_status(w, enter_ipaddress);
            w.cmdConnect.set_enabled(false);
        }
        return false;
    }
    return parse_dotted_address(text).has_value();
}

}  // namespace tarvik
