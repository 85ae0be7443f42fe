#pragma once

#include "platform/command_button.h"
#include "platform/frame.h"
#include "platform/label.h"

namespace tarvik {

// The small status window "DEVICE_STATUS" of the device search: "NO DEVICE CONNECTED" and OK.
// It never blocks the main window; the visibility of `form` is whether it is shown.
struct DeviceStatusWindow {
    DeviceStatusWindow() {
        form.set_caption("DEVICE_STATUS");
        form.set_visible(false);
        form.set_rect({0, 0, 4515, 2250});
        Label1.set_caption("NO DEVICE CONNECTED");
        Label1.set_font({"MS Sans Serif", 12, false});
        Label1.set_alignment(Alignment::centre);
        Label1.set_rect({240, 360, 4035, 375});
        Command1.set_caption("OK");
        Command1.set_rect({1680, 1080, 1095, 495});
    }

    Frame form;
    Label Label1;
    CommandButton Command1;
};

}  // namespace tarvik
