/*
 * Decides whether the window may close. If the location box names a file other than the default
 * folder text, the log is closed and the close goes ahead. Otherwise, once monitoring has started,
 * the close is refused: the poll tick stops, every polling flag and the connection state are
 * cleared, and a measurement tab asks for a location. The timers are stopped only when the
 * location box did not name a file.
 */
#include "connection/form_unload.h"

#include "connection/main_window.h"
#include "connection/measurement_tabs.h"
#include "log/log_folder.h"
#include "log/log_workbook.h"

namespace tarvik {

namespace {

void refuse_close(MainWindow& w, int& cancel) {
    w.Timer1.set_enabled(false);
    w.poll_block_index = 0;
    w.polling_3x = false;
    w.polling_sag = false;
    w.polling_tod_zonewise = false;
    w.polling_tod_summary = false;
    w.polling_uar = false;
    w.connection_status = false;
    // Only the caption returns to CONNECT; the socket is left as it is.
    w.cmdConnect.set_caption("CONNECT");
    cancel = 1;
    // Puts the folder text back in the box, so that the next unload still treats the location as
    // unnamed.
    w.excel_address.set_text(log_folder_text(w));
    if (is_measurement_tab(w.SSTab1.tab())) {
        w.ipaddress_check_for_3x.set_enabled(true);
        w.ipaddress_check_for_3x.set_visible(true);
        w.ipaddress_check_for_3x.set_text("Before DISCONNECT Enter Location to store data");
    }
}

void stop_timers(MainWindow& w) {
    for (Timer* timer : {&w.Timer1, &w.Timer2, &w.Timer3, &w.Timer4, &w.Timer5, &w.Timer7}) {
        timer->set_enabled(false);
    }
}

}  // namespace

void Form_Unload(MainWindow& w, int& cancel) {
    const std::string& location = w.excel_address.text();
    // An empty box, or one still holding the default folder text, counts as no file name.
    if (!location.empty() && location != log_folder_text(w)) {
        close_log_at_exit(w);
        return;
    }
    // Before any monitoring has started, cancel is left unchanged, so the close goes ahead.
    if (w.log_started) refuse_close(w, cancel);
    stop_timers(w);
}

}  // namespace tarvik
