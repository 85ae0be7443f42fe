#pragma once

#include <array>
#include <cstdint>

namespace tarvik {
struct MainWindow;
}

namespace tarvik::fuzzing {

// The passwords the user types into "Password_Authentication": the meter's and a wrong one. No
// other step can type them: the keys pressed into the other boxes leave out 4, 7, 8 and 9.
inline constexpr std::array<const char*, 2> typed_passwords{"4826", "5917"};

// The user on tabs 0, 2 and 3 and in the small windows. Each action picks its target and text by
// a byte of the input, and does what a user can do: nothing when the control is on a tab not
// shown, or it or a frame holding it is hidden or disabled.

// Tab 0: a parameter picked in Combo1, "Read 4x data" (even) or "Write 4x data" (odd), a value
// pasted into the value box.
void choose_setup_parameter(MainWindow& w, std::uint8_t choice);
void choose_read_or_write(MainWindow& w, std::uint8_t choice);
void paste_setup_value(MainWindow& w, std::uint8_t choice);

// A key pressed in one of the boxes with a key filter: it goes through the filter, and what the
// filter lets through is typed (backspace deletes the last character).
void press_key(MainWindow& w, std::uint8_t box, std::uint8_t key);

// SEND, SEARCH DEVICES, UPDATE, READ, WRITE, and the OK and the close box of the password
// windows and of "DEVICE_STATUS".
void press_button(MainWindow& w, std::uint8_t button);

// Tab 2: a row of the device list clicked, a text pasted into one of the fourteen network
// parameter boxes.
void click_device_row(MainWindow& w, std::uint8_t row);
void paste_network_box(MainWindow& w, std::uint8_t box, std::uint8_t text);

// "Password_Authentication": one of the passwords (or a too long or a wrong-key one) typed key by
// key.
void type_password(MainWindow& w, std::uint8_t choice);

// Tab 3: a row's check box clicked; an entry chosen in a row's selector.
void click_row_check(MainWindow& w, std::uint8_t row);
void choose_row_entry(MainWindow& w, std::uint8_t row, std::uint16_t entry);

}  // namespace tarvik::fuzzing
