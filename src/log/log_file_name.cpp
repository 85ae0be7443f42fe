/*
 * Builds a timestamped .xls path in the log folder, month before day, each field zero-padded. The
 * name is 23 characters, so the 32-byte buffer holds it.
 */
#include "log/log_file_name.h"

#include <cstdio>

#include "connection/main_window.h"
#include "log/log_folder.h"

namespace tarvik {

std::string log_file_name(const MainWindow& w) {
    const LocalDateTime now = w.clock.now();
    char name[32];
    std::snprintf(name, sizeof name, "%02d.%02d.%04d_%02d.%02d.%02d.xls", now.month, now.day,
                  now.year, now.hour, now.minute, now.second);
    return log_folder_text(w) + name;
}

}  // namespace tarvik
