/*
 * Reads the Location box, names new log files and binds the box's change handler.
 */
#include "log/log_location.h"

#include <cstdio>

#include "window/main_window.h"

namespace tarvik {

std::string log_folder_text(const MainWindow& w) {
    return (w.log_folder / "").string();
}

// Text counts as no place only when it is empty or equals the folder text exactly, with its
// closing separator.
bool location_given(const MainWindow& w, const std::string& text) {
    return !text.empty() && text != log_folder_text(w);
}

std::string log_file_name(const MainWindow& w) {
    const LocalDateTime now = w.clock.now();
    char name[32];
    std::snprintf(name, sizeof name, "%02d.%02d.%04d_%02d.%02d.%02d.xls", now.month, now.day,
                  now.year, now.hour, now.minute, now.second);
    return log_folder_text(w) + name;
}

// Flags the name as edited and hides the status box on every change.
void excel_address_Change(MainWindow& w) {
    w.log.log_name_edited = true;
    w.ipaddress_check_for_3x.set_visible(false);
}

void bind_log_events(MainWindow& w) {
    w.excel_address.on_change = [&w] { excel_address_Change(w); };
}

}  // namespace tarvik
