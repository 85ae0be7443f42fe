/*
 * Runs a small test listener window. It listens on a typed port, accepts a peer, sends typed text
 * as raw bytes, and logs the accepted peers and the received bytes as lines in a status box.
 * bind_test_listener_events connects the buttons and the socket events to these handlers. Its
 * lambdas capture the window by reference, so the window must outlive its controls' callbacks.
 */
#include "setup/test_listener.h"

#include <string>

#include "setup/eight_bit_text.h"
#include "transport/endpoint_text.h"
#include "window/test_listener_window.h"

namespace tarvik {

namespace {

void append_line(TestListenerWindow& form, const std::string& line) {
    // The whole log text is rebuilt for each line, so the work per line grows with the length of
    // the log.
    form.txtStatus.set_text(form.txtStatus.text() + line + "\r\n");
}

}  // namespace

void bind_test_listener_events(TestListenerWindow& form) {
    form.cmdListen.on_click = [&form] { cmdListen_Click(form); };
    form.cmdSend.on_click = [&form] { cmdSend_Click(form); };
    form.sockMain.on_connection_request = [&form](int request_id) {
        sockMain_ConnectionRequest(form, request_id);
    };
    form.sockMain.on_data_arrival = [&form](std::span<const std::uint8_t> bytes) {
        Form2_sockMain_DataArrival(form, bytes);
    };
}

void Form2_Form_Load(TestListenerWindow& form) {
    form.txtStatus.set_text("");
}

// A port box that holds no port listens nowhere; nothing else is reported, as nothing is asked.
void cmdListen_Click(TestListenerWindow& form) {
    // The listen happens only when parse_port yields a port.
    if (const auto port = parse_port(form.txtPort.text())) form.sockMain.listen(*port);
}

void cmdSend_Click(TestListenerWindow& form) {
    const std::string& text = form.txtSend.text();
    // The string's bytes go out exactly as typed, with no terminator or line ending added.
    form.sockMain.send({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void sockMain_ConnectionRequest(TestListenerWindow& form, int request_id) {
    // Whatever the socket held, whether it was listening or serving an earlier peer, is closed
    // before the accept.
    if (form.sockMain.state() != ListeningSocketState::closed) form.sockMain.close();
    form.sockMain.accept(request_id);
    append_line(form, "Accepted connection from: " + form.sockMain.peer_address());
}

void Form2_sockMain_DataArrival(TestListenerWindow& form, std::span<const std::uint8_t> bytes) {
    // Each arrival becomes one log line, so a message that arrives in pieces appears on several
    // lines.
    append_line(form, eight_bit_text(bytes));
}

}  // namespace tarvik
