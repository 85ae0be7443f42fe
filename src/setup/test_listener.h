#pragma once

#include <cstdint>
#include <span>

namespace tarvik {

struct TestListenerWindow;

// Binds the handlers of the test listener window "Form2" to its controls and its socket.
void bind_test_listener_events(TestListenerWindow& form);

// The window is loaded: its log starts empty.
void Form2_Form_Load(TestListenerWindow& form);
// Listen: the socket listens on the port in the port box.
void cmdListen_Click(TestListenerWindow& form);
// Send: the typed text goes to the peer as it stands.
void cmdSend_Click(TestListenerWindow& form);
// A peer asks to connect: it is accepted in place of whatever the socket held.
void sockMain_ConnectionRequest(TestListenerWindow& form, int request_id);
// Text from the peer: one line of the log.
void Form2_sockMain_DataArrival(TestListenerWindow& form, std::span<const std::uint8_t> bytes);

}  // namespace tarvik
