/*
 * Finishes holding-register transactions of the setup and device search pages, and recovers from a
 * setup send that failed. holding_register_result reports success or the exception. When a network
 * re-read was waiting, it also arms Timer2 for a delayed search restart. On either path it then
 * clears the re-read flag and the request flag.
 */
#include "setup/setup_results.h"

#include <string>

#include "modbus/reply_matching.h"
#include "transport/meter_connection.h"
#include "window/main_window.h"
#include "window/status_texts.h"

namespace tarvik {

namespace {

constexpr int search_restart_delay_ms = 150;

// Tab 0 shows an exception in its status box; tab 2 in a message box, and the update it ends
// gives the frame back.
void show_setup_exception(MainWindow& w, int code) {
    const std::string_view text = modbus::exception_text(code);
    if (w.SSTab1.tab() == tab_read_write_4x) {
        w.transaction.set_text(std::string(text));
        return;
    }
    w.dialogs.warning("Exception", std::string(text));
    w.setup.network_update_pending = false;
    w.update.set_enabled(true);
    w.network_parameter_window.set_enabled(true);
}

}  // namespace

void holding_register_result(MainWindow& w, std::optional<int> exception_code) {
    if (exception_code) {
        show_setup_exception(w, *exception_code);
    } else {
        w.transaction.set_text("Successful transaction");
        if (w.setup.network_reread_pending) {
            // The restart is only scheduled here, 150 ms later through Timer2, and
            // search_restart_due records that it is due.
            w.Timer2.set_interval(search_restart_delay_ms);
            w.Timer2.set_enabled(true);
            w.setup.search_restart_due = true;
        }
    }
    // Cleared on both paths, so an exception reply also cancels the waiting search restart.
    w.setup.network_reread_pending = false;
    w.transport.holding_register_request = false;
}

void recover_from_setup_send_failure(MainWindow& w) {
    w.enter_4x_value.set_text("");
    w.Timer4.set_enabled(false);
    w.dialogs.warning(read_write_4x_caption, device_disconnected);
    drop_connection_of_failed_press(w);
    w.SSTab1.raise_click(w.SSTab1.tab());
}

}  // namespace tarvik
