/*
 * Lays out the network parameter frame of tab 2 and checks what is typed into its boxes.
 * design_network_parameter_window places the captions, boxes and dot labels.
 * bind_network_parameter_boxes attaches a key filter and a range check to the twelve octet boxes
 * and the port box. network_parameter_texts reads the fourteen boxes. show_network_parameters
 * fills them while raising w.setup.filling_network_boxes, so the change handlers leave the meter's
 * values unchecked.
 */
#include "setup/network_parameter_boxes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

#include "window/main_window.h"
#include "window/status_texts.h"

namespace tarvik {

namespace {

constexpr int backspace = 8;
// The frame's position on the page, added to the IP address boxes because they are placed on the
// page rather than in the frame.
constexpr double frame_left = 840;
constexpr double frame_top = 4440;
constexpr std::array<double, 4> octet_columns{3120, 3960, 4800, 5640};
constexpr std::array<double, 3> dot_columns{3720, 4560, 5400};
constexpr double box_height = 375;

// The twelve octet boxes in dotted order: IP address, subnet mask, default gateway.
template <typename Window>
auto octet_boxes(Window& w) {
    return std::array{
        &w.ip_address_byte_1,      &w.ip_address_byte_2,      &w.ip_address_byte_3,
        &w.ip_address_byte_4,      &w.subnet_mask_byte_1,     &w.subnet_mask_byte_2,
        &w.subnet_mask_byte_3,     &w.subnet_mask_byte_4,     &w.default_gateway_byte_1,
        &w.default_gateway_byte_2, &w.default_gateway_byte_3, &w.default_gateway_byte_4};
}

void number_box_KeyPress(MainWindow& w, int& key_ascii) {
    // A digit is accepted and clears any earlier message in the status box.
    if (key_ascii >= '0' && key_ascii <= '9') {
        w.transaction.set_text("");
        return;
    }
    if (key_ascii == backspace) return;
    // A key set to 0 is dropped; the status box and a warning both say why.
    key_ascii = 0;
    w.transaction.set_text(numeric_only);
    w.dialogs.warning(network_parameters_caption, numeric_only);
}

// A number out of range loses its last digit; writing the shorter text runs this check again,
// so the entry shrinks a digit at a time, with a message for each digit dropped.
void number_box_Change(MainWindow& w, TextBox& box, const NumberBoxRange& range) {
    if (w.setup.filling_network_boxes) return;
    const std::string text = box.text();
    // An empty box is allowed while typing; blanks are refused only when the block is built.
    if (text.empty()) return;
    // Only pasted text can hold anything but digits.
    if (!std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
        box.set_text("");
        w.dialogs.warning(network_parameters_caption, numeric_only);
        return;
    }
    std::uint64_t value = 0;
    // The number is parsed as 64-bit so that long entries still parse. from_chars fails only when
    // the digits overflow even that, and then the last character is dropped.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    std::string shorter;
    if (error != std::errc{}) {
        shorter = text.substr(0, text.size() - 1);
    } else if (value >= static_cast<std::uint64_t>(range.low) &&
               value <= static_cast<std::uint64_t>(range.high)) {
        return;
    } else {
        // Example: port "70000" becomes "7000", whose own change is in range and stops there.
        // Dividing also drops leading zeros: octet "0999" gives 999, then "99".
        shorter = std::to_string(value / 10);
    }
    box.set_text(shorter);
    w.dialogs.warning(network_parameters_caption, std::string(range.message));
}

// The captions start 360 in from the frame's left edge and keep the shared box height; the rows
// are 600 apart.
void place_row(CommandButton& caption, const std::string& text, double top) {
    caption.set_caption(text);
    caption.set_rect({360, top, 2055, box_height});
}

}  // namespace

void design_network_parameter_window(MainWindow& w) {
    w.network_parameter_window.set_caption("Internet Protocol (TCP/IP) properties");
    w.network_parameter_window.set_rect({frame_left, frame_top, 10455, 3855});
    place_row(w.Command1, "IP Address :", 360);
    place_row(w.Command2, "Subnet mask :", 960);
    place_row(w.Command3, "Default gateway :", 1560);
    place_row(w.Command6, "Server port :", 2160);
    place_row(w.Command4, "Hostname :", 2760);

    const auto octets = octet_boxes(w);
    constexpr std::array<double, 3> row_tops{360, 960, 1560};
    for (std::size_t k = 0; k < octets.size(); ++k) {
        const std::size_t row = k / 4;
        // The IP address boxes lie on the page, over the frame's first row.
        const double left = octet_columns[k % 4] + (row == 0 ? frame_left : 0);
        const double top = row_tops[row] + (row == 0 ? frame_top : 0);
        octets[k]->set_rect({left, top, 495, box_height});
    }
    // The dots of each row, in the order of dot_columns; the third row lists Label13 before
    // Label12.
    const std::array<std::array<Label*, 3>, 3> dots{{{&w.Label6, &w.Label7, &w.Label8},
                                                     {&w.Label9, &w.Label10, &w.Label11},
                                                     {&w.Label13, &w.Label12, &w.Label14}}};
    for (std::size_t row = 0; row < dots.size(); ++row) {
        for (std::size_t column = 0; column < dot_columns.size(); ++column) {
            Label& dot = *dots[row][column];
            dot.set_caption(".");
            dot.set_font({"MS Sans Serif", 24, false});
            dot.set_rect({dot_columns[column], row_tops[row], 255, box_height});
        }
    }
    w.server_port.set_rect({3120, 2160, 735, box_height});
    // The host name box holds at most 15 characters, the length the block has room for.
    w.hostname.set_max_length(static_cast<int>(max_host_name_length));
    w.hostname.set_rect({3120, 2760, 2055, box_height});
    w.update.set_caption("UPDATE");
    w.update.set_rect({2040, 3360, 1095, box_height});
}

void bind_network_parameter_boxes(MainWindow& w) {
    const auto octets = octet_boxes(w);
    for (std::size_t k = 0; k < octets.size(); ++k) {
        TextBox& box = *octets[k];
        box.on_key_press = [&w](int& key_ascii) { number_box_KeyPress(w, key_ascii); };
        // k is captured by value, so each box keeps its own range; the boxes are members of w, so
        // their references stay valid.
        box.on_change = [&w, &box, k] { number_box_Change(w, box, octet_box_range(k)); };
    }
    w.server_port.on_key_press = [&w](int& key_ascii) { number_box_KeyPress(w, key_ascii); };
    w.server_port.on_change = [&w] {
        number_box_Change(w, w.server_port, server_port_box_range());
    };
}

NetworkParameterTexts network_parameter_texts(const MainWindow& w) {
    NetworkParameterTexts texts;
    const auto octets = octet_boxes(w);
    for (std::size_t k = 0; k < octets.size(); ++k) texts.octets[k] = octets[k]->text();
    texts.server_port = w.server_port.text();
    texts.hostname = w.hostname.text();
    return texts;
}

void show_network_parameters(MainWindow& w, const NetworkParameterTexts& texts) {
    // Each set_text below runs the box's change handler, and this flag makes that handler return
    // at once.
    w.setup.filling_network_boxes = true;
    const auto octets = octet_boxes(w);
    for (std::size_t k = 0; k < octets.size(); ++k) octets[k]->set_text(texts.octets[k]);
    w.server_port.set_text(texts.server_port);
    w.hostname.set_text(texts.hostname);
    w.setup.filling_network_boxes = false;
}

void empty_network_parameter_boxes(MainWindow& w) {
    // The default texts are all empty, so all fourteen boxes are cleared.
    show_network_parameters(w, {});
}

}  // namespace tarvik
