/*
 * Runs tab 2, where meters are discovered and their network parameter block is read. Entering the
 * page or restarting the search sets device_search_mode and sends the probe, and take_datagram
 * lists each answer while that mode holds. Picking a row clears the mode, connects afresh and arms
 * Timer6. The connect callbacks or Timer6 then either send the block read or fail. Every failure
 * goes through fail_on_search_page, which forgets pending steps, re-clicks the tab and then shows
 * the error text.
 */
#include "setup/search_page.h"

#include "modbus/reply_matching.h"
#include "setup/device_answer.h"
#include "setup/network_parameter_block.h"
#include "setup/network_parameter_boxes.h"
#include "setup/network_update_end.h"
#include "setup/setup_results.h"
#include "transport/meter_connection.h"
#include "transport/send_query.h"
#include "window/main_window.h"
#include "window/status_texts.h"

namespace tarvik {

namespace {

// found_device_count is a uint8_t, so the list stops at 255 rows. Further answers are dropped
// rather than wrapping the counter back to 0.
constexpr std::uint8_t max_listed_answers = 255;

double single(double value) {
    return static_cast<double>(static_cast<float>(value));
}

// Clearing the search mode first makes take_datagram ignore late discovery answers, so no rows are
// added once a meter is being read. A failed send ends on the search page with the disconnected
// text.
void read_network_block(MainWindow& w) {
    w.mapping.uar_read_pending = false;
    w.setup.device_search_mode = false;
    w.transport.holding_register_request = true;
    if (!send_query(w, network_block_register, network_block_registers,
                    RequestKind::network_block_read)) {
        fail_on_search_page(w, device_disconnected);
    }
}

}  // namespace

void design_search_page(MainWindow& w) {
    w.ListView2.set_rect({1680, 720, 6615, 2775});
    w.Command7.set_caption("SEARCH DEVICES");
    w.Command7.set_font({"MS Sans Serif", 12, false});
    w.Command7.set_rect({8760, 1320, 2535, 615});
    w.error_in_scan.set_locked(true);
    w.error_in_scan.set_visible(false);
    w.error_in_scan.set_font({"MS Sans Serif", 12, false});
    w.error_in_scan.set_fore_color({255, 0, 0});
    w.error_in_scan.set_rect({10080, 3405, 4095, 615});
    w.password_check.set_caption("Password_Authentication");
    w.password_check.set_rect({11640, 4440, 4335, 2535});
    design_network_parameter_window(w);
}

void load_search_devices(MainWindow& w) {
    // Each width is a fraction of the list's width. With width 6615, the first column gets
    // 1653.75, the second 2205 and the third the full 6615.
    const double width = w.ListView2.rect().width;
    w.ListView2.add_column(1, "Ipaddress", single(width / 4));
    w.ListView2.add_column(2, "Hostname", single(width / 3));
    w.ListView2.add_column(3, "Mac Address", single(width / 1));
}

void enter_search_page(MainWindow& w) {
    // Any pick or update still pending is dropped first, so none of their flags or Timer6 act on
    // the fresh search.
    forget_search_page_steps(w);
    w.txtHost.set_text("");
    w.error_in_scan.set_visible(false);
    w.Timer2.set_enabled(false);
    close_meter_connection(w);
    w.update.set_enabled(false);
    w.cmdConnect.set_enabled(true);
    w.ListView2.clear_rows();
    w.setup.found_device_count = 0;
    // Set before the probe goes out, so answers arriving right after it already count as listable
    // in take_datagram.
    w.setup.device_search_mode = true;
    send_query(w, 0, 0);
    w.transport.holding_register_request = false;
    w.password_check.set_visible(false);
}

void leave_search_page(MainWindow& w) {
    forget_search_page_steps(w);
    w.enter_4x_value.set_text("");
    empty_network_parameter_boxes(w);
    w.network_parameter_window.set_enabled(true);
    w.ListView2.set_enabled(true);
    w.password_check.set_visible(false);
    w.setup.found_device_count = 0;
    w.setup.device_search_mode = false;
}

void forget_search_page_steps(MainWindow& w) {
    end_network_update(w);
    w.setup.network_read_pending = false;
    w.Timer6.set_enabled(false);
    // Timer2 is the log's hourly tick away from tabs 0 and 2: a search restart still due ends here.
    if (w.setup.search_restart_due) {
        w.Timer2.set_enabled(false);
        w.setup.search_restart_due = false;
    }
}

void Command7_Click(MainWindow& w) {
    w.error_in_scan.set_visible(false);
    w.ListView2.set_enabled(true);
    w.Form6.form.set_visible(false);
    empty_network_parameter_boxes(w);
    w.setup.device_search_mode = false;
    w.setup.found_device_count = 0;
    w.SSTab1.raise_click(tab_search_devices);
}

void take_datagram(MainWindow& w, std::span<const std::uint8_t> bytes, const std::string& sender) {
    w.transport.connection_established = false;
    // Timer3 is the no-answer wait. Any datagram stops it and hides the "DEVICE_STATUS" window
    // that device_search_timeout may have shown.
    w.Timer3.set_enabled(false);
    w.Form6.form.set_visible(false);
    // Only a search lists answers; a row needs an address to be picked by.
    if (!w.setup.device_search_mode || sender.empty()) return;
    if (w.setup.found_device_count == max_listed_answers) return;
    const DeviceAnswer answer = parse_device_answer(bytes);
    // Rows are appended after the last one: with 3 rows, the new row goes in at position 4 and
    // holds the sender's address, host name and MAC.
    w.ListView2.add_rows(static_cast<int>(w.ListView2.row_count()) + 1,
                         {{sender, answer.host_name, answer.mac_address}});
    ++w.setup.found_device_count;
}

void device_search_timeout(MainWindow& w) {
    w.Form6.form.set_visible(true);
}

void Form6_Command1_Click(MainWindow& w) {
    w.Form6.form.set_visible(false);
}

void ListView2_ItemClick(MainWindow& w, int row) {
    if (w.SSTab1.tab() != tab_search_devices) return;
    forget_search_page_steps(w);
    // Set before connecting, because take_network_block_reply clears it only when the block's
    // reply comes back.
    w.setup.network_read_pending = true;
    w.transport.holding_register_request = true;
    w.txtHost.set_text(w.ListView2.cell(row, 0));
    w.error_in_scan.set_visible(false);
    w.setup.device_search_mode = false;
    switch_to_tcp(w);
    // Every pick reads over a connection of its own, so nothing of an earlier one answers it.
    if (w.transport.connection_established) close_meter_connection(w);
    connect_to_meter(w);
    empty_network_parameter_boxes(w);
    w.update.set_enabled(true);
    if (!w.transport.connection_established) {
        fail_on_search_page(w, device_disconnected);
        return;
    }
    // The read goes out once the connection is up; it may take as long as a reply may.
    w.Timer6.set_interval(w.Timer4.interval());
    w.Timer6.set_enabled(true);
}

void network_read_connected(MainWindow& w) {
    // An enabled Timer6 is the only sign that a pick still waits for its connection. A connect
    // event after the wait ended or was forgotten does nothing.
    if (!w.Timer6.enabled()) return;
    w.Timer6.set_enabled(false);
    read_network_block(w);
}

void network_read_connect_failed(MainWindow& w) {
    if (!w.Timer6.enabled()) return;
    w.Timer6.set_enabled(false);
    fail_on_search_page(w, device_disconnected);
}

void Timer6_Timer(MainWindow& w) {
    // Timer6 firing means the connection did not come up within Timer4's interval.
    w.Timer6.set_enabled(false);
    fail_on_search_page(w, device_disconnected);
}

void take_network_block_reply(MainWindow& w, std::span<const std::uint8_t> frame, bool exception) {
    // Cleared first, so an exception reply ends the wait too.
    w.setup.network_read_pending = false;
    if (exception) {
        holding_register_result(w, modbus::exception_code(frame));
        return;
    }
    // The boxes are filled only while tab 2 still shows, but the result is reported on any tab.
    if (w.SSTab1.tab() == tab_search_devices) {
        show_network_parameters(w, read_network_parameters(modbus::register_data(frame)));
    }
    holding_register_result(w, std::nullopt);
}

void restart_device_search(MainWindow& w) {
    w.setup.search_restart_due = false;
    w.Timer2.set_enabled(false);
    if (w.SSTab1.tab() != tab_search_devices) {
        w.setup.close_after_network_write = false;
        return;
    }
    forget_search_page_steps(w);
    w.setup.found_device_count = 0;
    w.error_in_scan.set_visible(false);
    w.ListView2.clear_rows();
    w.network_parameter_window.set_enabled(true);
    w.ListView2.set_enabled(true);
    // Set before the probe, so that the meter's answer under its new address is listed.
    w.setup.device_search_mode = true;
    empty_network_parameter_boxes(w);
    close_meter_connection(w);
    send_query(w, 0, 0);
}

void fail_on_search_page(MainWindow& w, const std::string& text) {
    forget_search_page_steps(w);
    w.Timer4.set_enabled(false);
    Command7_Click(w);
    // Shown after the search has started again, which hides the status line.
    w.error_in_scan.set_visible(true);
    w.error_in_scan.set_text(text);
}

}  // namespace tarvik
