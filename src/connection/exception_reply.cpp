#include "connection/exception_reply.h"

#include <string>

#include "connection/measurement_status.h"
#include "log/exception_rows.h"
#include "modbus/reply_matching.h"
#include "tables/measurement_tabs.h"
#include "window/main_window.h"

namespace tarvik {

namespace {

constexpr std::uint8_t illegal_data_value = 3;

void show_on_page(MainWindow& w, std::uint8_t code) {
    // A password the meter refuses comes back as "illegal data value": the password step of
    // the network page reports it, not this box.
    if (code == illegal_data_value && w.setup.password_check_network) {
        w.setup.password_check_network = false;
        return;
    }
    const std::string text(modbus::exception_text(code));
    if (w.SSTab1.tab() == tab_read_write_4x) {
        w.transaction.set_text(text);
    } else {
        w.dialogs.warning("Exception", text);
        w.setup.network_update_pending = false;
    }
}

}  // namespace

void show_exception_reply(MainWindow& w, std::uint8_t code) {
    if (w.SSTab1.tab() == tab_user_assignable_mapping || w.transport.holding_register_request) {
        show_on_page(w, code);
    }
    if (!any_polling_flag(w)) return;
    if (!w.log.log_closed) log_exception(w, code);
    // Shown after the rows, whose rotation of the log hides the status line.
    show_measurement_status(w, std::string(modbus::exception_text(code)));
}

}  // namespace tarvik
