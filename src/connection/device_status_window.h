#pragma once

#include "platform/command_button.h"
#include "platform/frame.h"
#include "platform/label.h"

namespace tarvik {

// The small status window "DEVICE_STATUS" of the device search: "NO DEVICE CONNECTED" and OK.
// It never blocks the main window; the visibility of `form` is whether it is shown.
struct DeviceStatusWindow {
    DeviceStatusWindow();

    Frame form;
    Label Label1;
    CommandButton Command1;
};

// The window's OK: hides it.
void Form6_Command1_Click(DeviceStatusWindow& window);

}  // namespace tarvik
