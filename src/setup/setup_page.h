#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "window/transport_state.h"

namespace tarvik {

struct MainWindow;

// Places the controls of tab 0 "Read/Write (4x)" as designed.
void design_setup_page(MainWindow& w);

// Fills the setup parameter selector Combo1 with the setup parameter catalogue at start-up.
void load_4x(MainWindow& w);

// Entering tab 0: the selector shows no parameter, the socket is TCP again, and without an
// address SEND and the selector wait for one.
void enter_setup_page(MainWindow& w);

// A parameter picked in Combo1: the page connects when no connect has been issued yet.
void Combo1_Click(MainWindow& w);
// The options "Read 4x data" and "Write 4x data": the mode of the next SEND.
void read_select_Click(MainWindow& w);
void write_select_Click(MainWindow& w);
// Key filter of the value box in write mode: digits, "." and backspace.
void enter_4x_value_KeyPress(MainWindow& w, int& key_ascii);
// SEND: reads or writes the selected parameter.
void SEND_Click(MainWindow& w);

// Sends the read or the write (by read_4x_data and write_4x_data) of the setup parameter whose
// catalogue index `parameter_4x` holds as decimal text; the write sends the value box's number.
void write_4x(MainWindow& w, std::string_view parameter_4x);

// The reply to SEND's read or write.
void take_setup_register_reply(MainWindow& w, const OutstandingRequest& request,
                               std::span<const std::uint8_t> frame, bool exception);

}  // namespace tarvik
