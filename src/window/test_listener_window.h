#pragma once

#include "platform/command_button.h"
#include "platform/frame.h"
#include "platform/label.h"
#include "platform/listening_socket.h"
#include "platform/text_box.h"

namespace tarvik {

// "Form2": a small TCP test window with a listening socket of its own. It listens on a port,
// accepts one peer, shows the peer's address and what arrives, and sends a typed text back.
// Nothing in the program opens it.
struct TestListenerWindow {
    explicit TestListenerWindow(ListeningSocket& socket) : sockMain(socket) {
        form.set_caption("Form2");
        form.set_visible(false);
        form.set_rect({0, 0, 5760, 4485});
        Label2.set_caption("Port:");
        Label2.set_rect({240, 120, 495, 255});
        txtPort.set_text("12345");
        txtPort.set_rect({840, 120, 615, 375});
        cmdListen.set_caption("&Listen");
        cmdListen.set_rect({4680, 120, 975, 375});
        txtStatus.set_text("txtStatus");
        txtStatus.set_rect({120, 600, 5535, 3135});
        txtSend.set_text("txtSend");
        txtSend.set_rect({120, 3840, 4335, 405});
        cmdSend.set_caption("&Send");
        cmdSend.set_rect({4680, 3840, 975, 375});
    }
    TestListenerWindow(const TestListenerWindow&) = delete;
    TestListenerWindow& operator=(const TestListenerWindow&) = delete;

    Frame form;
    Label Label2;
    TextBox txtPort;
    CommandButton cmdListen;
    // Multi-line, with both scroll bars: the window's log.
    TextBox txtStatus;
    TextBox txtSend;
    CommandButton cmdSend;
    ListeningSocket& sockMain;
};

}  // namespace tarvik
