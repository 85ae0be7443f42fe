/*
 * Connects the main window's controls, timers and socket to their handlers, and runs the two
 * timers that several subsystems share. bind_window_events binds the connection handlers first and
 * then each subsystem's own. open_main_window binds everything before Form_Load, so every control
 * already has its handler when the window loads. Timer2 and Timer3 pick their work from the tab
 * that is shown when they fire.
 */
#include "connection/window_events.h"

#include "assignable/mapping_page.h"
#include "connection/connection_bar.h"
#include "connection/poll_tick.h"
#include "connection/reply_handler.h"
#include "connection/request_failures.h"
#include "connection/socket_events.h"
#include "connection/start_up.h"
#include "connection/tab_switching.h"
#include "log/log_location.h"
#include "log/log_rotation.h"
#include "setup/search_page.h"
#include "setup/setup_events.h"
#include "window/main_window.h"

namespace tarvik {

namespace {

// Each lambda captures the window by reference, so the window must outlive every control whose
// handler is set here.
void bind_connection_events(MainWindow& w) {
    w.Timer7.on_timer = [&w] { Timer7_Timer(w); };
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
    w.sockMain.on_connected = [&w] { sockMain_Connected(w); };
    w.sockMain.on_connect_failed = [&w] { sockMain_ConnectFailed(w); };
    w.sockMain.on_peer_closed = [&w] { sockMain_PeerClosed(w); };
    w.transaction.on_change = [&w] { transaction_Change(w); };
    w.Timer2.on_timer = [&w] { Timer2_Timer(w); };
    w.Timer3.on_timer = [&w] { Timer3_Timer(w); };
}

// True only on the read/write and device-search tabs, the tabs where Timer2 restarts the device
// search.
bool on_search_or_setup_page(const MainWindow& w) {
    const int tab = w.SSTab1.tab();
    return tab == tab_read_write_4x || tab == tab_search_devices;
}

}  // namespace

// The connection handlers are bound before the log, setup and mapping handlers.
void bind_window_events(MainWindow& w) {
    bind_connection_events(w);
    bind_log_events(w);
    bind_setup_events(w);
    bind_mapping_events(w);
}

void open_main_window(MainWindow& w) {
    bind_window_events(w);
    Form_Load(w);
}

// On the device-search tab a tick restarts the search, which also disables Timer2. On a
// measurement tab the same tick is the log's hourly tick instead.
void Timer2_Timer(MainWindow& w) {
    if (on_search_or_setup_page(w)) {
        restart_device_search(w);
    } else {
        hourly_log_tick(w);
    }
}

// The rotation settle ends on every tab. The search timeout only runs when the device-search tab
// is shown at that moment.
void Timer3_Timer(MainWindow& w) {
    end_rotation_settle(w);
    if (w.SSTab1.tab() == tab_search_devices) device_search_timeout(w);
}

}  // namespace tarvik
