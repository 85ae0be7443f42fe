#include "assignable/mapping_page.h"

#include "transport/meter_connection.h"
#include "window/main_window.h"

namespace tarvik {

void enter_mapping_page(MainWindow& w) {
    connection_check(w);
}

void bind_mapping_events(MainWindow&) {}

}  // namespace tarvik
