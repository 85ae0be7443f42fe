#include "connection/window_events.h"

#include "connection/clock_tick.h"
#include "connection/main_window.h"
#include "connection/polling_mode.h"
#include "log/location_box.h"
#include "setup/setup_page_events.h"

namespace tarvik {

void bind_window_events(MainWindow& w) {
    w.Timer7.on_timer = [&w] { Timer7_Timer(w); };
    w.normal_data.on_click = [&w] { normal_data_Click(w); };
    w.transaction.on_change = [&w] { transaction_Change(w); };
    w.excel_address.on_change = [&w] { excel_address_Change(w); };
    w.read_select.on_click = [&w] { read_select_Click(w); };
}

}  // namespace tarvik
