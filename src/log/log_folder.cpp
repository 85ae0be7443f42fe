/*
 * Appending an empty component makes the path end in a separator.
 */
#include "log/log_folder.h"

#include "connection/main_window.h"

namespace tarvik {

std::string log_folder_text(const MainWindow& w) {
    return (w.log_folder / "").string();
}

}  // namespace tarvik
