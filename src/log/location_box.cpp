/*
 * Marks the log name as edited and hides the status box.
 */
#include "log/location_box.h"

#include "connection/main_window.h"

namespace tarvik {

void excel_address_Change(MainWindow& w) {
    w.log_name_edited = true;
    w.ipaddress_check_for_3x.set_visible(false);
}

}  // namespace tarvik
