/*
 * Puts the setup page in read mode, locking and emptying the value box.
 */
#include "setup/setup_page_events.h"

#include "connection/main_window.h"

namespace tarvik {

void read_select_Click(MainWindow& w) {
    w.enter_4x_value.set_locked(true);
    w.read_4x_data = true;
    w.write_4x_data = false;
    w.enter_4x_value.set_text("");
}

}  // namespace tarvik
