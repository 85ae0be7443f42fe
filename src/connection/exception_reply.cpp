#include "connection/exception_reply.h"

#include <array>
#include <string>

#include "connection/main_window.h"
#include "connection/measurement_tabs.h"
#include "log/exception_rows.h"

namespace tarvik {

namespace {

constexpr std::array<std::string_view, 5> exception_texts{
    "Exception : 01 Illegal Function",   "Exception : 02 Illegal Data Address",
    "Exception : 03 Illegal Data Value", "Exception : 04 Slave Device Failure ",
    "Exception : 05 Slave Device Busy",
};

constexpr int illegal_data_value = 3;

void show_on_page(MainWindow& w, int code) {
    // A password the meter refuses comes back as "illegal data value": the password step of
    // the network page reports it, not this box.
    if (code == illegal_data_value && w.password_check_network) {
        w.password_check_network = false;
        return;
    }
    const std::string_view text = exception_text(code);
    if (text.empty()) return;
    if (w.SSTab1.tab() == tab_read_write_4x) {
        w.transaction.set_text(std::string(text));
    } else {
        w.dialogs.warning("Exception", std::string(text));
        w.network_update_pending = false;
    }
}

}  // namespace

std::string_view exception_text(int code) {
    if (code < 1 || code > static_cast<int>(exception_texts.size())) return {};
    return exception_texts[static_cast<std::size_t>(code - 1)];
}

void show_exception_reply(MainWindow& w) {
    const int code = w.receive_buffer[8];
    if (w.SSTab1.tab() == tab_user_assignable_mapping || w.holding_register_request) {
        show_on_page(w, code);
    }
    if (!any_polling_flag(w)) return;
    if (!w.log_closed) log_exception(w);
    const std::string_view text = exception_text(code);
    if (!text.empty()) w.ipaddress_check_for_3x.set_text(std::string(text));
}

}  // namespace tarvik
