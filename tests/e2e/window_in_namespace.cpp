#include "window_in_namespace.h"

#include <unistd.h>

#include "connection/window_events.h"

namespace tarvik::testing {

WindowInNamespace::WindowInNamespace(int meter_port)
    : log_folder_(std::filesystem::temp_directory_path() /
                  ("tarvik-namespace-" + std::to_string(::getpid()))),
      w({scheduler_, clock_, dialogs, socket_, {19200, 16200}, log_folder_, log_folder_}) {
    open_main_window(w);
    w.txtPort.set_text(std::to_string(meter_port));
}

WindowInNamespace::~WindowInNamespace() {
    std::filesystem::remove_all(log_folder_);
}

}  // namespace tarvik::testing
