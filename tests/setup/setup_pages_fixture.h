#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/modbus_replies.h"
#include "support/window_fixture.h"

namespace tarvik::testing {

// A started window with a scripted meter for tabs 0 and 2: the test plays the user and the
// meter, and reads the frames sent.
class SetupPagesFixture : public WindowFixture {
  protected:
    static constexpr const char* meter_address = "192.168.1.10";

    // Selects `tab`; a measurement tab's reminder box is recorded with the other boxes.
    void select_tab(int tab);
    // Tab 0 with the meter's address typed, the parameter at `index` picked and SEND ready.
    void setup_page_with(int index);
    // Types `text` key by key as a user does: each key goes through the box's key filter.
    static void type(TextBox& box, const std::string& text);

    // A new search on tab 2 with one meter's answer listed, picked and connected; the block
    // read is sent.
    void pick_meter(const std::string& answer = "METER7\r\n00-11-22-33-44-55\r\n");
    // The block read answered with this block.
    void answer_block(const std::vector<std::uint8_t>& block);
    // The boxes of the picked meter: 192.168.1.50 / 255.255.255.0 / 192.168.1.1, 502, METER7.
    void fill_network_boxes();
    // Picked, answered and edited to the values above, then UPDATE and the poll tick's check, sent
    // on UPDATE's connection once it is up, or while it is still under way.
    void update_up_to_password_check(bool connection_up = true);

    const Frame& last_sent() const { return socket.sent.back(); }
    std::size_t sent_count() const { return socket.sent.size(); }
    std::vector<std::string> warning_texts() const;
};

// The meter's echo of a function 16 write.
Frame write_echo(std::uint16_t start, std::uint16_t registers);

// The reply to a function 3 read of two registers holding `value`.
Frame float_reply(float value);

// A 32-byte network parameter block.
std::vector<std::uint8_t> network_block(const std::vector<std::uint8_t>& octets, int port,
                                        const std::string& host_name);

// The request frames the tests compare with, byte by byte.
Frame bytes(std::initializer_list<int> values);

}  // namespace tarvik::testing
