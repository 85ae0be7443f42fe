/*
 * Runs tab 0, where one setup parameter picked in Combo1 is read from or written to the meter as a
 * two-register float. SEND_Click checks the address, the choice and the value. write_4x then
 * resolves the parameter's register address and either encodes the typed decimal with
 * DoubleToIEEE32 for a write or sends a two-register read. take_setup_register_reply decodes a
 * read's four bytes into the value box, and every outcome, exception or not, goes to
 * holding_register_result. The read_4x_data and write_4x_data flags carry the chosen direction to
 * write_4x, which clears each one as it is used.
 */
#include "setup/setup_page.h"

#include <array>
#include <charconv>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "modbus/float_codec.h"
#include "modbus/reply_matching.h"
#include "modbus/request_frames.h"
#include "setup/search_page.h"
#include "setup/setup_parameter_catalogue.h"
#include "setup/setup_results.h"
#include "transport/endpoint_text.h"
#include "transport/meter_connection.h"
#include "transport/send_query.h"
#include "window/main_window.h"
#include "window/status_texts.h"

namespace tarvik {

namespace {

// Timer4's reply wait for SEND, in milliseconds. ListView2_ItemClick reuses Timer4's interval as
// its connect wait.
constexpr int send_reply_timeout_ms = 1300;
constexpr int backspace = 8;
constexpr std::uint8_t setup_value_registers = 2;
const Font ms_sans_serif_12{"MS Sans Serif", 12, false};

// The value box's text as a decimal number: digits with at most one ".", and at least one digit.
std::optional<double> decimal_value(const std::string& text) {
    // The character check rejects forms from_chars would accept, such as "-1" or "1e3". from_chars
    // then rejects "." outright and "1.2.3" by not consuming the whole text.
    const bool digits_and_points =
        !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos;
    if (!digits_and_points) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void send_setup_write(MainWindow& w) {
    const auto value = decimal_value(w.enter_4x_value.text());
    if (!value) {
        w.transaction.set_text(numeric_only);
        return;
    }
    std::array<std::uint8_t, 4> single{};
    // An overflow_error from the encoding is reported as out of range, and nothing is sent.
    try {
        single = modbus::DoubleToIEEE32(*value);
    } catch (const std::overflow_error&) {
        w.transaction.set_text("Value out of range for a 4x Register");
        return;
    }
    const std::uint8_t address = w.setup.address_4x;
    // The outstanding request records the kind, function, register count and address, so the reply
    // can be matched against it.
    const OutstandingRequest request{.kind = RequestKind::setup_write,
                                     .function = modbus::write_multiple_registers,
                                     .registers = setup_value_registers,
                                     .write_address = address};
    if (!send_request(w, modbus::write_request(address, single), request)) {
        recover_from_setup_send_failure(w);
    }
}

}  // namespace

void design_setup_page(MainWindow& w) {
    w.Frame2.set_rect({1320, 960, 6135, 1935});
    w.read_select.set_caption("Read 4x data");
    w.read_select.set_rect({360, 480, 1575, 375});
    w.write_select.set_caption("Write 4x data");
    w.write_select.set_rect({360, 1200, 1575, 375});

    w.Frame1.set_rect({1320, 3120, 6135, 3495});
    w.Label4.set_caption("Parameter");
    w.Label4.set_font(ms_sans_serif_12);
    w.Label4.set_rect({720, 600, 1335, 375});
    w.Label5.set_caption("Value");
    w.Label5.set_font(ms_sans_serif_12);
    w.Label5.set_rect({960, 1560, 855, 375});
    w.enter_4x_value.set_rect({2160, 1560, 2895, 375});
    w.SEND.set_caption("SEND");
    w.SEND.set_rect({2760, 2400, 1455, 495});

    w.Combo1.set_text("   SELECT PARAMETER");
    w.Combo1.set_rect({3480, 3720, 3255, 360});

    w.transaction.set_locked(true);
    w.transaction.set_font(ms_sans_serif_12);
    w.transaction.set_rect({1440, 6960, 5655, 1455});

    w.Picture1.set_rect({9960, 2805, 5295, 2895});
}

void load_4x(MainWindow& w) {
    w.Combo1.set_items(std::make_shared<const SelectorTexts>(setup_selector_texts()));
}

void enter_setup_page(MainWindow& w) {
    w.Combo1.set_text("Select Parameter");
    w.Combo1.set_list_index(-1);
    switch_to_tcp(w);
    w.enter_4x_value.set_text("");
    w.Timer2.set_enabled(false);
    // With no address in txtHost, SEND, the parameter list and both frames are disabled and the
    // user is asked for an address. With an address, a connection is opened ahead of the first
    // SEND.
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
    if (!no_address) connect_ahead(w);
    // Leaving the search page ends its pending steps, so entering tab 0 also ends any network
    // update.
    leave_search_page(w);
    w.cmdConnect.set_enabled(true);
    w.Combo1.set_visible(true);
}

void Combo1_Click(MainWindow& w) {
    // The value a read still awaited brings belongs to the parameter chosen before.
    if (w.transport.outstanding.kind == RequestKind::setup_read) abandon_outstanding_request(w);
    w.enter_4x_value.set_text("");
    w.transaction.set_text("");
    // With no connection, the address box decides: if it is empty, SEND is disabled; otherwise a
    // connect is started ahead of the press.
    if (!w.transport.connection_established) {
        if (w.txtHost.text().empty()) {
            w.transaction.set_text("Enter IP address before SEND");
            w.SEND.set_enabled(false);
            return;
        }
        connect_ahead(w);
    }
    w.SEND.set_enabled(true);
}

void read_select_Click(MainWindow& w) {
    w.enter_4x_value.set_locked(true);
    w.setup.read_4x_data = true;
    w.setup.write_4x_data = false;
    w.enter_4x_value.set_text("");
}

void write_select_Click(MainWindow& w) {
    w.setup.read_4x_data = false;
    w.enter_4x_value.set_locked(false);
    w.setup.write_4x_data = true;
    w.enter_4x_value.set_text("");
}

void enter_4x_value_KeyPress(MainWindow& w, int& key_ascii) {
    // Keys are filtered only while writing; in read mode the box is locked.
    if (!w.setup.write_4x_data) return;
    if (key_ascii >= '0' && key_ascii <= '9') {
        w.transaction.set_text("");
        return;
    }
    // Backspace (8) and "." pass. Any other key is zeroed and the numeric-only hint shows.
    if (key_ascii == backspace || key_ascii == '.') return;
    key_ascii = 0;
    w.transaction.set_text(numeric_only);
}

void SEND_Click(MainWindow& w) {
    // A new press supersedes the request still awaited: its reply must not answer this one.
    abandon_outstanding_request(w);
    w.transaction.set_text("");
    w.Timer4.set_interval(send_reply_timeout_ms);
    w.Timer4.set_enabled(true);
    w.transport.holding_register_request = true;
    if (!parse_dotted_address(w.txtHost.text())) {
        w.transaction.set_text(invalid_ipaddress);
        w.Timer4.set_enabled(false);
        return;
    }
    // At each press the radio button decides the direction, not the flags left by the clicks:
    // write_select off means a read.
    w.setup.write_4x_data = w.write_select.value();
    w.setup.read_4x_data = !w.setup.write_4x_data;
    if (w.Combo1.list_index() < 0) {
        w.transaction.set_text("Select parameter Before Send");
        return;
    }
    connection_check(w);
    if (w.setup.write_4x_data && w.enter_4x_value.text().empty()) {
        w.transaction.set_text("Before Send Enter 4x Value");
        return;
    }
    // Combo1's list index is passed as text, so index 3 becomes "3", which
    // setup_parameter_address_from_text maps to a register address.
    write_4x(w, std::to_string(w.Combo1.list_index()));
}

void write_4x(MainWindow& w, std::string_view parameter_4x) {
    // An index with no address leaves address_4x at the address used before.
    if (const auto address = setup_parameter_address_from_text(parameter_4x)) {
        w.setup.address_4x = *address;
    }
    // Only this page's request may go out, never the assignment words' read.
    w.mapping.uar_read_pending = false;
    // Each direction flag is cleared before its request goes out, so another write_4x call without
    // a new SEND sends nothing.
    if (w.setup.write_4x_data) {
        w.setup.write_4x_data = false;
        send_setup_write(w);
        return;
    }
    if (!w.setup.read_4x_data) return;
    w.setup.read_4x_data = false;
    if (!send_query(w, w.setup.address_4x, setup_value_registers, RequestKind::setup_read)) {
        recover_from_setup_send_failure(w);
    }
}

void take_setup_register_reply(MainWindow& w, const OutstandingRequest& request,
                               std::span<const std::uint8_t> frame, bool exception) {
    if (exception) {
        holding_register_result(w, modbus::exception_code(frame));
        return;
    }
    // Only a read's reply carries data; a write's reply only reports success.
    if (request.kind == RequestKind::setup_read) {
        const auto data = modbus::register_data(frame);
        const double value = modbus::IEEE32toDouble(data[0], data[1], data[2], data[3]);
        // "Write 4x data" chosen while the read was awaited leaves the box for the value to write.
        w.enter_4x_value.set_text(w.setup.write_4x_data ? "" : modbus::value_text(value));
    }
    holding_register_result(w, std::nullopt);
}

}  // namespace tarvik
