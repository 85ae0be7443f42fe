#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "window/transport_state.h"

namespace tarvik {

struct MainWindow;

// UPDATE: checks the boxes, connects afresh to the picked meter and has the next poll tick
// read its Password register.
void update_Click(MainWindow& w);

// The poll tick after UPDATE on tab 2: reads the meter's Password register, whose reply decides
// whether the password is asked for before the new network parameters are written.
void start_password_check(MainWindow& w);

// The replies of the update: the Password register's state, the meter's verdict on the
// password, the echo of the new network parameter block.
void take_network_update_reply(MainWindow& w, const OutstandingRequest& request,
                               std::span<const std::uint8_t> frame, bool exception);

// The meter did not confirm the new network parameter block in time, or answered its write
// with something else: the search starts again, and the user is told the meter may have taken
// the block all the same.
void fail_unconfirmed_network_write(MainWindow& w);

// The password went out but the meter's verdict did not come: the search starts again with `text`
// shown, and the user is told the meter may have taken the password, though the new network
// parameters were not sent.
void fail_unconfirmed_password(MainWindow& w, const std::string& text);

// The password window "Password_Authentication": its key filter, its value check, its OK and
// its close box.
void form3_password_KeyPress(MainWindow& w, int& key_ascii);
void form3_password_Change(MainWindow& w);
void form3_password_ok_Click(MainWindow& w);
void Form3_Form_Unload(MainWindow& w);

// "Password Authentication Info": OK asks for the password again; the close box gives up.
void Form4_Command1_Click(MainWindow& w);
void Form4_Form_Unload(MainWindow& w);

}  // namespace tarvik
