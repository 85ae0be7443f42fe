/*
 * Runs UPDATE on the search page. It checks the boxes, reconnects to the meter over TCP and reads
 * its password state. When the meter asks for one, it takes and writes a password, then writes the
 * 32-byte network block and closes the connection once the write is confirmed. update_Click sets
 * the flags and starts Timer1, start_password_check sends the state read, and replies come back by
 * request kind through take_network_update_reply. The Form3 and Form4 handlers drive the password
 * windows, and Timer4 is armed before each reply the update waits for.
 */
#include "setup/network_update.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <vector>

#include "modbus/float_codec.h"
#include "modbus/reply_matching.h"
#include "modbus/request_frames.h"
#include "setup/network_parameter_block.h"
#include "setup/network_parameter_boxes.h"
#include "setup/network_update_end.h"
#include "setup/search_page.h"
#include "setup/setup_parameter_catalogue.h"
#include "setup/setup_results.h"
#include "transport/meter_connection.h"
#include "transport/send_query.h"
#include "window/main_window.h"
#include "window/status_texts.h"

namespace tarvik {

namespace {

// Timer4's interval in milliseconds while a reply of the update is awaited.
constexpr int update_reply_timeout_ms = 1100;
constexpr int backspace = 8;
constexpr std::size_t max_password_digits = 4;
constexpr std::uint8_t password_registers = 2;
// The password state is read as a float: 0 means the meter asks for a password, 1 means it takes
// the write without one, and any other value ends the update.
constexpr double asks_for_password = 0;
constexpr double writes_at_once = 1;
constexpr const char* password_caption = "Password_Authentication";
// "Illegal data value": how the meter refuses a password.
constexpr std::uint8_t refused_password = 3;

std::uint8_t password_register() {
    // The address comes from the setup parameter catalogue entry at password_parameter_index.
    return *setup_parameter_address(password_parameter_index);
}

void arm_update_watchdog(MainWindow& w) {
    w.Timer4.set_interval(update_reply_timeout_ms);
    w.Timer4.set_enabled(true);
}

// Overwrites a frame that carried the password before it is dropped.
void wipe(std::vector<std::uint8_t>& bytes) {
    // Stores through a volatile pointer are not dropped as dead writes, so the zeros are really
    // written before the vector is freed.
    volatile std::uint8_t* data = bytes.data();
    for (std::size_t at = 0; at < bytes.size(); ++at) data[at] = 0;
}

// The password goes out only on the connection UPDATE opened to the meter it names.
bool update_connection_current(const MainWindow& w) {
    // Each condition must hold: the search tab is shown, TCP is used, and the connection is up.
    // Its generation must also be the one update_Click recorded, so any reconnect since then fails
    // the check, and the peer must not have closed it.
    return w.SSTab1.tab() == tab_search_devices && w.sockMain.protocol() == SocketProtocol::tcp &&
           w.transport.connection_established &&
           w.transport.connection_generation == w.setup.update_connection &&
           !w.sockMain.peer_has_closed();
}

// Sends the new network parameter block made from the boxes; false when nothing went out.
bool write_network_parameters(MainWindow& w) {
    // The block is built again from the boxes as they stand when it is sent.
    const NetworkBlockBuild build = build_network_parameter_block(network_parameter_texts(w));
    if (!build.block) {
        w.dialogs.warning(network_parameters_caption, build.refusal);
        return false;
    }
    w.transport.holding_register_request = true;
    // Only the low byte of 0x0168, 0x68, fits in address_4x.
    w.setup.address_4x = static_cast<std::uint8_t>(network_block_register & 0xFF);
    arm_update_watchdog(w);
    const OutstandingRequest request{.kind = RequestKind::network_block_write,
                                     .function = modbus::write_multiple_registers,
                                     .registers = network_block_registers,
                                     .write_address = network_block_register};
    if (!send_request(w, modbus::write_request(network_block_register, *build.block), request)) {
        // On a failed send nothing is awaited and the close flag stays clear.
        w.error_in_scan.set_visible(true);
        w.error_in_scan.set_text("ERROR IN TRANSMISSION");
        return false;
    }
    // Makes the echo handler close the connection once the meter confirms this write.
    w.setup.close_after_network_write = true;
    return true;
}

// The block is written, or the update ends there; either way the page is the user's again.
void write_and_release_page(MainWindow& w) {
    // A reread is marked only when the block actually went out.
    if (write_network_parameters(w)) w.setup.network_reread_pending = true;
    give_search_page_back(w);
}

void take_password_state(MainWindow& w, std::span<const std::uint8_t> frame, bool exception) {
    if (exception) {
        holding_register_result(w, modbus::exception_code(frame));
        end_network_update(w);
        return;
    }
    const auto data = modbus::register_data(frame);
    // The two registers' four data bytes hold one IEEE 754 single-precision value.
    const double state = modbus::IEEE32toDouble(data[0], data[1], data[2], data[3]);
    // update_Click cleared write_4x_data, so the state is shown in the value box unless a write
    // has begun since.
    w.enter_4x_value.set_text(w.setup.write_4x_data ? "" : modbus::value_text(state));
    holding_register_result(w, std::nullopt);
    w.setup.network_update_pending = false;
    if (state == asks_for_password) {
        // The page stays held until the password is confirmed or the window is closed.
        w.Form3.form.set_visible(true);
        w.password_check.set_visible(false);
    } else if (state == writes_at_once) {
        write_and_release_page(w);
    } else {
        end_network_update(w);
        w.dialogs.warning(network_parameters_caption,
                          "The meter's password state is " + modbus::value_text(state) +
                              ": the network parameters were not written");
    }
}

void take_password_verdict(MainWindow& w, bool refused) {
    // The verdict is in whichever way it went. A refusal shows Form4, whose button reopens Form3
    // with an empty box.
    w.setup.password_check_network = false;
    if (refused) {
        w.Form4.form.set_visible(true);
        w.password_check.set_visible(false);
        return;
    }
    w.Form4.form.set_visible(false);
    write_and_release_page(w);
}

void take_network_write_echo(MainWindow& w, std::span<const std::uint8_t> frame, bool exception) {
    if (exception) {
        holding_register_result(w, modbus::exception_code(frame));
        return;
    }
    holding_register_result(w, std::nullopt);
    // Only a write that set the flag closes the connection, and only once, since the flag is
    // cleared.
    if (w.setup.close_after_network_write) {
        close_meter_connection(w);
        w.setup.close_after_network_write = false;
    }
}

}  // namespace

void update_Click(MainWindow& w) {
    const NetworkBlockBuild build = build_network_parameter_block(network_parameter_texts(w));
    if (!build.block) {
        w.dialogs.warning(network_parameters_caption, build.refusal);
        return;
    }
    // Whatever the page still waited for gives way, the search restart of an earlier update too.
    forget_search_page_steps(w);
    w.setup.device_search_mode = false;
    w.password_check.set_visible(false);
    // Fills the password window's host name and address boxes, shown read-only in spirit, before
    // it can open.
    w.Form3.form3_hostname.set_text(w.hostname.text());
    w.Form3.form3_ip_address.set_text(w.txtHost.text());
    close_meter_connection(w);
    w.sockMain.set_protocol(SocketProtocol::tcp);
    connect_to_meter(w);
    // Recorded so that update_connection_current can later tell whether this connection is still
    // the one in use.
    w.setup.update_connection = w.transport.connection_generation;
    // Armed after the reconnect, which stops the watchdog: the state check's reply is awaited
    // from UPDATE, not from the poll tick that sends it.
    arm_update_watchdog(w);
    w.transport.holding_register_request = true;
    w.setup.read_4x_data = true;
    w.setup.write_4x_data = false;
    w.setup.network_update_pending = true;
    // The frame and the device list stay disabled while the update runs.
    w.network_parameter_window.set_enabled(false);
    w.ListView2.set_enabled(false);
    w.Timer1.set_enabled(true);
}

void start_password_check(MainWindow& w) {
    w.setup.read_4x_data = false;
    w.setup.address_4x = password_register();
    w.mapping.uar_read_pending = false;
    w.transport.holding_register_request = true;
    // If the state read cannot be sent, the page reports the device as disconnected.
    if (!send_query(w, password_register(), password_registers, RequestKind::password_state_read)) {
        fail_on_search_page(w, device_disconnected);
    }
}

void take_network_update_reply(MainWindow& w, const OutstandingRequest& request,
                               std::span<const std::uint8_t> frame, bool exception) {
    switch (request.kind) {
        case RequestKind::password_state_read:
            take_password_state(w, frame, exception);
            break;
        case RequestKind::password_write:
            // Any other exception is the meter's failure, not its verdict: shown as the page
            // shows exceptions, it ends the update.
            if (exception && modbus::exception_code(frame) != refused_password) {
                holding_register_result(w, modbus::exception_code(frame));
                end_network_update(w);
            } else {
                take_password_verdict(w, exception);
            }
            break;
        // Any other kind, which here is the network block write, gets the echo handling.
        default:
            take_network_write_echo(w, frame, exception);
            break;
    }
}

void fail_unconfirmed_network_write(MainWindow& w) {
    fail_on_search_page(w, "UPDATE NOT CONFIRMED");
    w.dialogs.warning(network_parameters_caption,
                      "The meter did not confirm the new network parameters: it may have taken "
                      "them and now answer at its new address.");
}

void fail_unconfirmed_password(MainWindow& w, const std::string& text) {
    fail_on_search_page(w, text);
    // The search has started again, which empties the boxes and disables UPDATE: the advice
    // starts from the list.
    w.dialogs.warning(password_caption,
                      "The meter did not confirm the password: it may still take it. The new "
                      "network parameters were not sent. To send them, pick the meter in the list "
                      "again once the search shows it, enter the new parameters again and press "
                      "UPDATE.");
}

void form3_password_KeyPress(MainWindow& w, int& key_ascii) {
    w.error_in_scan.set_visible(false);
    // Digits and backspace pass; any key hides the search page's error text.
    if ((key_ascii >= '0' && key_ascii <= '9') || key_ascii == backspace) return;
    key_ascii = 0;
    w.dialogs.warning(password_caption, numeric_only);
}

void form3_password_Change(MainWindow& w) {
    TextBox& box = w.Form3.form3_password;
    const std::string& text = box.text();
    if (text.empty()) return;
    // Only pasted text can hold anything but digits.
    if (!std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
        box.wipe_text();
        w.dialogs.warning(password_caption, numeric_only);
        return;
    }
    // The limit is on the value, at most 9999: leading zeros add nothing to it.
    const std::size_t first_significant = text.find_first_not_of('0');
    if (first_significant == std::string::npos ||
        text.size() - first_significant <= max_password_digits) {
        return;
    }
    box.wipe_text();
    w.dialogs.warning(password_caption, "Password should not be of more than 4 characters");
}

void form3_password_ok_Click(MainWindow& w) {
    TextBox& box = w.Form3.form3_password;
    if (box.text().empty()) {
        w.dialogs.warning(password_caption, "ENTER PASSWORD BEFORE PRESS 'OK' button");
        return;
    }
    // The connection is checked before the password is built, so it is never sent on a connection
    // other than the one UPDATE opened.
    if (!update_connection_current(w)) {
        end_network_update(w);
        w.dialogs.warning(password_caption,
                          "The connection to the meter was closed: press UPDATE again");
        return;
    }
    // The watchdog is armed before sending, so a send that hangs without answering is still timed
    // out.
    arm_update_watchdog(w);
    w.Form3.form.set_visible(false);
    int password = 0;
    std::from_chars(box.text().data(), box.text().data() + box.text().size(), password);
    std::vector<std::uint8_t> frame = modbus::write_request(
        password_register(), modbus::DoubleToIEEE32(static_cast<double>(password)));
    // The box is cleared as soon as the frame exists, and the frame is zeroed after the send
    // whether or not it went out.
    box.wipe_text();
    w.setup.address_4x = password_register();
    const OutstandingRequest request{.kind = RequestKind::password_write,
                                     .function = modbus::write_multiple_registers,
                                     .registers = password_registers,
                                     .write_address = password_register()};
    const bool sent = send_request(w, frame, request);
    wipe(frame);
    if (!sent) {
        recover_from_setup_send_failure(w);
        return;
    }
    // Marks the password verdict as awaited; take_password_verdict clears it.
    w.setup.password_check_network = true;
    w.password_check.set_visible(false);
}

void Form3_Form_Unload(MainWindow& w) {
    // Closing the password window ends the whole update.
    end_network_update(w);
}

void Form4_Command1_Click(MainWindow& w) {
    // Form4's button lets the user try again with an empty password box.
    w.Form4.form.set_visible(false);
    w.Form3.form3_password.wipe_text();
    w.Form3.form.set_visible(true);
}

void Form4_Form_Unload(MainWindow& w) {
    end_network_update(w);
    close_meter_connection(w);
    // After closing the connection, the socket goes back to UDP and the search tab is shown, so
    // the device search can run again.
    w.sockMain.set_protocol(SocketProtocol::udp);
    w.SSTab1.set_tab(tab_search_devices);
}

}  // namespace tarvik
