#pragma once

#include <functional>

#include "platform/command_button.h"
#include "platform/frame.h"
#include "platform/label.h"
#include "platform/picture_box.h"
#include "platform/text_box.h"

namespace tarvik {

// The small windows of the password step. Neither blocks the main window; the visibility of
// `form` is whether it is shown. Closing one with its close box unloads it: the window goes and
// on_unload runs.
struct PasswordWindowBase {
    void unload() {
        form.set_visible(false);
        if (on_unload) on_unload();
    }

    Frame form;
    std::function<void()> on_unload;
};

// "Password_Authentication": asks for the meter's password, showing which meter it is for.
struct PasswordWindow : PasswordWindowBase {
    PasswordWindow() {
        form.set_caption("Password_Authentication");
        form.set_visible(false);
        form.set_rect({0, 0, 4020, 2415});
        Frame1.set_rect({360, 120, 3255, 2175});
        form3_hostname_label.set_caption("Hostname :");
        form3_hostname_label.set_rect({120, 240, 975, 255});
        form3_hostname.set_locked(true);
        form3_hostname.set_rect({1200, 240, 1695, 285});
        Label1.set_caption("Ip Address :");
        Label1.set_rect({120, 720, 975, 255});
        form3_ip_address.set_locked(true);
        form3_ip_address.set_rect({1200, 720, 1695, 285});
        Password.set_caption("Password :");
        Password.set_rect({120, 1200, 975, 255});
        form3_password.set_password_char('*');
        form3_password.set_rect({1200, 1200, 1695, 285});
        form3_password_ok.set_caption("OK");
        form3_password_ok.set_rect({960, 1680, 1095, 375});
    }

    Frame Frame1;
    Label form3_hostname_label;
    TextBox form3_hostname;
    Label Label1;
    TextBox form3_ip_address;
    Label Password;
    TextBox form3_password;
    CommandButton form3_password_ok;
};

// "Password Authentication Info": the meter refused the password.
struct AuthenticationInfoWindow : PasswordWindowBase {
    AuthenticationInfoWindow() {
        form.set_caption("Password Authentication Info");
        form.set_visible(false);
        form.set_rect({0, 0, 4350, 1890});
        Picture1.set_rect({120, 360, 855, 855});
        Label1.set_caption("Authentication failed");
        Label1.set_font({"MS Sans Serif", 12, false});
        Label1.set_rect({1440, 360, 2295, 375});
        Command1.set_caption("OK");
        Command1.set_rect({1920, 1080, 1095, 495});
    }

    PictureBox Picture1;
    Label Label1;
    CommandButton Command1;
};

}  // namespace tarvik
