#include "connection/address_check.h"

#include "connection/endpoint_text.h"
#include "connection/main_window.h"
#include "connection/measurement_status.h"
#include "connection/measurement_tabs.h"
#include "connection/status_texts.h"

namespace tarvik {

namespace {

std::vector<std::string> split_at_dots(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t dot = text.find('.'); dot != std::string::npos; dot = text.find('.', start)) {
        parts.push_back(text.substr(start, dot - start));
        start = dot + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

bool ipaddress_value_check(MainWindow& w) {
    const std::string& text = w.txtHost.text();
    if (text.empty()) {
        if (is_measurement_tab(w.SSTab1.tab())) {
            show_measurement_status(w, enter_ipaddress);
            w.cmdConnect.set_enabled(false);
        }
        return false;
    }
    w.split_octets = split_at_dots(text);
    if (w.split_octets.size() != 4) return false;
    for (w.split_index = 0; w.split_index < 4; ++w.split_index) {
        if (!parse_octet(w.split_octets[w.split_index])) return false;
    }
    return true;
}

}  // namespace tarvik
