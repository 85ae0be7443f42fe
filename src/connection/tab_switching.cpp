#include "connection/tab_switching.h"

#include "connection/main_window.h"
#include "connection/measurement_tabs.h"
#include "connection/tab_entries.h"

namespace tarvik {

void SSTab1_Click(MainWindow& w, int) {
    const int tab = w.SSTab1.tab();
    if (is_measurement_tab(tab)) {
        enter_measurement_tab(w, tab);
    } else if (tab == tab_read_write_4x) {
        enter_setup_page(w);
    } else if (tab == tab_search_devices) {
        enter_search_page(w);
    } else {
        enter_mapping_page(w);
    }
}

}  // namespace tarvik
