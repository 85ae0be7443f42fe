#include "assignable/mapped_value_relay.h"

#include "window/main_window.h"

namespace tarvik {

void relay_mapped_values(MainWindow&) {}

}  // namespace tarvik
