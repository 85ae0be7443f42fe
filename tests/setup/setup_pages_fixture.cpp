/*
 * Implements the fixture's steps that play the user on the window and the meter on the scripted
 * socket, and builds the reply frames and blocks the tests deliver. The later steps build on the
 * earlier ones: pick_meter lists, picks and connects a meter, which sends the block read;
 * fill_network_boxes answers that read; update_up_to_password_check then presses UPDATE and runs
 * one Timer1 tick.
 */
#include "setup/setup_pages_fixture.h"

#include "window/main_window.h"

namespace tarvik::testing {

void SetupPagesFixture::select_tab(int tab) {
    w.SSTab1.set_tab(tab);
}

void SetupPagesFixture::setup_page_with(int index) {
    select_tab(tab_read_write_4x);
    w.txtHost.set_text(meter_address);
    w.Combo1.set_list_index(index);
}

// Each character goes through key_press: 0 means refused and nothing is added, 8 removes the last
// character if any, and any other key is appended. The cast to unsigned char keeps bytes above 127
// from turning negative.
void SetupPagesFixture::type(TextBox& box, const std::string& text) {
    for (const char c : text) {
        const int key = box.key_press(static_cast<unsigned char>(c));
        if (key == 8) {
            if (!box.text().empty()) box.set_text(box.text().substr(0, box.text().size() - 1));
        } else if (key != 0) {
            box.set_text(box.text() + static_cast<char>(key));
        }
    }
}

void SetupPagesFixture::pick_meter(const std::string& answer) {
    // Already on tab 2, Command7 starts the new search; otherwise entering the tab sends the
    // probe.
    if (w.SSTab1.tab() == tab_search_devices) {
        w.Command7.click();
    } else {
        select_tab(tab_search_devices);
    }
    socket.deliver({answer.begin(), answer.end()}, meter_address);
    // Rows are numbered from 1, so row_count is the row just added by this answer.
    w.ListView2.item_click(static_cast<int>(w.ListView2.row_count()));
    // Accepting the connection is what sends the block read.
    socket.accept_connection();
}

void SetupPagesFixture::answer_block(const std::vector<std::uint8_t>& block) {
    socket.deliver(read_reply(3, block));
}

void SetupPagesFixture::fill_network_boxes() {
    answer_block(network_block({192, 168, 1, 50, 255, 255, 255, 0, 192, 168, 1, 1}, 502, "METER7"));
}

// With connection_up false, the Timer1 tick runs while UPDATE's connection is still pending.
void SetupPagesFixture::update_up_to_password_check(bool connection_up) {
    pick_meter();
    fill_network_boxes();
    w.update.click();
    if (connection_up) socket.accept_connection();
    loop.advance(w.Timer1.interval());
}

std::vector<std::string> SetupPagesFixture::warning_texts() const {
    std::vector<std::string> texts;
    for (const ShownWarning& shown : dialogs.shown) texts.push_back(shown.text);
    return texts;
}

Frame write_echo(std::uint16_t start, std::uint16_t registers) {
    // The echo repeats function 16 with start and register count high byte first; modbus_frame
    // wraps these five bytes.
    return modbus_frame(
        {16, static_cast<std::uint8_t>(start >> 8), static_cast<std::uint8_t>(start),
         static_cast<std::uint8_t>(registers >> 8), static_cast<std::uint8_t>(registers)});
}

Frame float_reply(float value) {
    return read_reply(3, float_bytes(value));
}

std::vector<std::uint8_t> network_block(const std::vector<std::uint8_t>& octets, int port,
                                        const std::string& host_name) {
    // Layout: octets from byte 0, port high byte first at 14–15, host name from byte 16, every
    // other byte zero.
    std::vector<std::uint8_t> block(32, 0);
    std::copy(octets.begin(), octets.end(), block.begin());
    block[14] = static_cast<std::uint8_t>(port >> 8);
    block[15] = static_cast<std::uint8_t>(port);
    std::copy(host_name.begin(), host_name.end(), block.begin() + 16);
    return block;
}

Frame bytes(std::initializer_list<int> values) {
    Frame frame;
    // Only the low byte of each int is kept, so 0x168 would become 0x68.
    for (const int value : values) frame.push_back(static_cast<std::uint8_t>(value));
    return frame;
}

}  // namespace tarvik::testing
