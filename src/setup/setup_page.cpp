#include "setup/setup_page.h"

#include <initializer_list>

#include "transport/meter_connection.h"
#include "window/main_window.h"
#include "window/status_texts.h"

namespace tarvik {

void design_setup_page(MainWindow& w) {
    w.Frame2.set_rect({1320, 960, 6135, 1935});
    w.read_select.set_caption("Read 4x data");
    w.read_select.set_rect({360, 480, 1575, 375});
    w.write_select.set_caption("Write 4x data");
    w.write_select.set_rect({360, 1200, 1575, 375});

    w.Frame1.set_rect({1320, 3120, 6135, 3495});
    w.enter_4x_value.set_rect({2160, 1560, 2895, 375});
    w.SEND.set_caption("SEND");
    w.SEND.set_rect({2760, 2400, 1455, 495});

    w.Combo1.set_text("   SELECT PARAMETER");
    w.Combo1.set_rect({3480, 3720, 3255, 360});

    w.transaction.set_locked(true);
    w.transaction.set_font({"MS Sans Serif", 12, false});
    w.transaction.set_rect({1440, 6960, 5655, 1455});
}

void load_4x(MainWindow&) {}

void enter_setup_page(MainWindow& w) {
    w.Combo1.set_text("Select Parameter");
    w.Combo1.set_list_index(-1);
    switch_to_tcp(w);
    w.enter_4x_value.set_text("");
    w.Timer2.set_enabled(false);
    const bool no_address = w.txtHost.text().empty();
    if (no_address) {
        w.transaction.set_text(enter_ipaddress_for_4x);
        for (Control* control :
             std::initializer_list<Control*>{&w.SEND, &w.Combo1, &w.Frame2, &w.Frame1}) {
            control->set_enabled(false);
        }
    } else {
        w.transaction.set_text("");
        w.SEND.set_enabled(true);
    }
    if (!no_address && !w.transport.connection_established) connect_to_meter(w);
    w.ListView2.set_enabled(true);
    w.password_check.set_visible(false);
    w.setup.found_device_count = 0;
    w.setup.device_search_mode = false;
    w.cmdConnect.set_enabled(true);
    w.Combo1.set_visible(true);
}

void read_select_Click(MainWindow& w) {
    w.enter_4x_value.set_locked(true);
    w.setup.read_4x_data = true;
    w.setup.write_4x_data = false;
    w.enter_4x_value.set_text("");
}

}  // namespace tarvik
