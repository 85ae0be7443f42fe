/*
 * Ends a network parameter update at whatever step it reached. Every flag awaiting one of its
 * replies is cleared, both password windows are hidden with the typed password wiped, and the
 * search frame and list are enabled again.
 */
#include "setup/network_update_end.h"

#include "window/main_window.h"

namespace tarvik {

void give_search_page_back(MainWindow& w) {
    w.network_parameter_window.set_enabled(true);
    w.ListView2.set_enabled(true);
}

void end_network_update(MainWindow& w) {
    w.setup.network_update_pending = false;
    w.setup.password_check_network = false;
    w.setup.close_after_network_write = false;
    w.setup.network_reread_pending = false;
    w.mapping.uar_read_pending = false;
    w.Form3.form.set_visible(false);
    w.Form3.form3_password.wipe_text();
    w.Form4.form.set_visible(false);
    give_search_page_back(w);
}

}  // namespace tarvik
