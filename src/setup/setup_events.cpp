/*
 * Wires tabs 0 and 2 to their handlers. bind_setup_events lays out both pages and then binds three
 * groups: the setup page's controls; the search page's list, Timer6 and the status window's OK;
 * and the update's button and its two password windows. Each handler captures the window by
 * reference, so the window must outlive the callbacks of its controls.
 */
#include "setup/setup_events.h"

#include "setup/network_parameter_boxes.h"
#include "setup/network_update.h"
#include "setup/search_page.h"
#include "setup/setup_page.h"
#include "window/main_window.h"

namespace tarvik {

namespace {

void bind_setup_page(MainWindow& w) {
    w.Combo1.on_click = [&w] { Combo1_Click(w); };
    w.read_select.on_click = [&w] { read_select_Click(w); };
    w.write_select.on_click = [&w] { write_select_Click(w); };
    // The key code is passed by reference, so the handler can zero it to drop the key.
    w.enter_4x_value.on_key_press = [&w](int& key_ascii) { enter_4x_value_KeyPress(w, key_ascii); };
    w.SEND.on_click = [&w] { SEND_Click(w); };
}

void bind_search_page(MainWindow& w) {
    w.Command7.on_click = [&w] { Command7_Click(w); };
    w.ListView2.on_item_click = [&w](int row) { ListView2_ItemClick(w, row); };
    w.Timer6.on_timer = [&w] { Timer6_Timer(w); };
    w.Form6.Command1.on_click = [&w] { Form6_Command1_Click(w); };
    bind_network_parameter_boxes(w);
}

void bind_network_update(MainWindow& w) {
    w.update.on_click = [&w] { update_Click(w); };
    w.Form3.form3_password.on_key_press = [&w](int& key_ascii) {
        form3_password_KeyPress(w, key_ascii);
    };
    w.Form3.form3_password.on_change = [&w] { form3_password_Change(w); };
    w.Form3.form3_password_ok.on_click = [&w] { form3_password_ok_Click(w); };
    w.Form3.on_unload = [&w] { Form3_Form_Unload(w); };
    w.Form4.Command1.on_click = [&w] { Form4_Command1_Click(w); };
    w.Form4.on_unload = [&w] { Form4_Form_Unload(w); };
}

}  // namespace

void bind_setup_events(MainWindow& w) {
    design_setup_page(w);
    design_search_page(w);
    bind_setup_page(w);
    bind_search_page(w);
    bind_network_update(w);
}

}  // namespace tarvik
