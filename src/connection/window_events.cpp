#include "connection/window_events.h"

#include "connection/address_boxes.h"
#include "connection/assignment_word_tick.h"
#include "connection/clock_tick.h"
#include "connection/connect_button.h"
#include "connection/main_window.h"
#include "connection/poll_tick.h"
#include "connection/polling_mode.h"
#include "connection/reply_handler.h"
#include "connection/reply_watchdog.h"
#include "connection/tab_switching.h"
#include "log/location_box.h"
#include "log/log_rotation.h"
#include "setup/setup_page_events.h"

namespace tarvik {

void bind_window_events(MainWindow& w) {
    w.Timer7.on_timer = [&w] { Timer7_Timer(w); };
    w.Timer2.on_timer = [&w] { Timer2_Timer(w); };
    w.Timer3.on_timer = [&w] { Timer3_Timer(w); };
    w.normal_data.on_click = [&w] { normal_data_Click(w); };
    w.mapped_data.on_click = [&w] { mapped_data_Click(w); };
    w.Timer1.on_timer = [&w] { Timer1_Timer(w); };
    w.Timer4.on_timer = [&w] { Timer4_Timer(w); };
    w.Timer5.on_timer = [&w] { Timer5_Timer(w); };
    w.cmdConnect.on_click = [&w] { cmdConnect_Click(w); };
    w.txtHost.on_change = [&w] { txtHost_Change(w); };
    w.txtHost.on_key_press = [&w](int& key_ascii) { txtHost_KeyPress(w, key_ascii); };
    w.txtPort.on_change = [&w] { txtPort_Change(w); };
    w.txtPort.on_key_press = [&w](int& key_ascii) { txtPort_KeyPress(w, key_ascii); };
    w.SSTab1.on_click = [&w](int previous_tab) { SSTab1_Click(w, previous_tab); };
    w.sockMain.on_data_arrival = [&w](std::span<const std::uint8_t> bytes,
                                      const std::string& sender) {
        sockMain_DataArrival(w, bytes, sender);
    };
    w.Form6.Command1.on_click = [&w] { Form6_Command1_Click(w.Form6); };
    w.transaction.on_change = [&w] { transaction_Change(w); };
    w.excel_address.on_change = [&w] { excel_address_Change(w); };
    w.read_select.on_click = [&w] { read_select_Click(w); };
}

}  // namespace tarvik
