/*
 * Builds the hidden DEVICE_STATUS window with its fixed caption, message and OK text; its OK
 * button only hides it again.
 */
#include "connection/device_status_window.h"

namespace tarvik {

DeviceStatusWindow::DeviceStatusWindow() {
    form.set_caption("DEVICE_STATUS");
    form.set_visible(false);
    Label1.set_caption("NO DEVICE CONNECTED");
    Command1.set_caption("OK");
}

void Form6_Command1_Click(DeviceStatusWindow& window) {
    window.form.set_visible(false);
}

}  // namespace tarvik
