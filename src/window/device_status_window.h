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
        Label1.set_caption("NO DEVICE CONNECTED");
        Command1.set_caption("OK");
    }

    Frame form;
    Label Label1;
    CommandButton Command1;
};

}  // namespace tarvik
