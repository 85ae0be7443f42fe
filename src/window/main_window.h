#pragma once

#include <filesystem>
#include <string>

#include "platform/check_box.h"
#include "platform/clock.h"
#include "platform/combo_box.h"
#include "platform/command_button.h"
#include "platform/dialogs.h"
#include "platform/frame.h"
#include "platform/label.h"
#include "platform/option_button.h"
#include "platform/picture_box.h"
#include "platform/report_list.h"
#include "platform/scheduler.h"
#include "platform/socket.h"
#include "platform/tab_control.h"
#include "platform/text_box.h"
#include "platform/timer.h"
#include "window/device_status_window.h"
#include "window/log_state.h"
#include "window/mapping_state.h"
#include "window/password_windows.h"
#include "window/polling_state.h"
#include "window/setup_state.h"
#include "window/transport_state.h"

namespace tarvik {

struct ScreenSize {
    double width_twips = 0;
    double height_twips = 0;
};

// What the window is given by the platform it runs on.
struct MainWindowPorts {
    Scheduler& scheduler;
    Clock& clock;
    Dialogs& dialogs;
    Socket& socket;
    ScreenSize screen;
    std::filesystem::path log_folder;
    // Where a log goes when neither its own name nor the log folder can take it.
    std::filesystem::path fallback_log_folder;
};

// The tabs of SSTab1.
enum Tab : int {
    tab_read_write_4x = 0,
    tab_read_only_3x = 1,
    tab_search_devices = 2,
    tab_user_assignable_mapping = 3,
    tab_sag_swell = 4,
    tab_tod_summary = 5,
    tab_tod_zonewise = 6,
    tab_user_assigned_register = 7,
};

// The main window: its ports, its controls, and its state grouped by the subsystem that owns each
// member. Created with all members zero, false or empty; Form_Load gives the start-up values.
struct MainWindow {
    explicit MainWindow(const MainWindowPorts& ports);
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;
    ~MainWindow();

    // Ports.
    Scheduler& scheduler;
    Clock& clock;
    Dialogs& dialogs;
    Socket& sockMain;
    const ScreenSize screen;
    const std::filesystem::path log_folder;
    const std::filesystem::path fallback_log_folder;

    // State, by subsystem.
    TransportState transport{scheduler};
    PollingState polling;
    LogState log{scheduler};
    SetupState setup;
    MappingState mapping;

    // The window itself.
    std::string caption = "Power Quality Monitor TARVIK Ver 1.00";
    TwipsRect window_rect;

    // Connection bar.
    Label Label1;
    TextBox txtHost;
    Label Label2;
    TextBox txtPort;
    CommandButton cmdConnect;
    Label Label3;
    Label excel_label;
    TextBox excel_address;
    Label Label36;
    Label lbldate;
    Label Label37;
    Label lbltime;

    // The two hidden polling mode options.
    OptionGroup polling_mode_group;
    OptionButton normal_data{polling_mode_group};
    OptionButton mapped_data{polling_mode_group};

    TabControl SSTab1;

    // Tab 0 "Read/Write (4x)".
    ComboBox Combo1;
    Frame Frame1;
    Label Label4;
    Label Label5;
    TextBox enter_4x_value;
    CommandButton SEND;
    Frame Frame2;
    OptionGroup read_write_group;
    OptionButton read_select{read_write_group};
    OptionButton write_select{read_write_group};
    TextBox transaction;
    PictureBox Picture1;

    // Tab 2 "Search Devices": the device list, and below it the meter's network parameters.
    ReportList ListView2;
    CommandButton Command7;
    TextBox error_in_scan;
    Frame password_check;
    // The IP address boxes lie over the frame's first row but belong to the page.
    TextBox ip_address_byte_1;
    TextBox ip_address_byte_2;
    TextBox ip_address_byte_3;
    TextBox ip_address_byte_4;
    Frame network_parameter_window;
    CommandButton Command1;
    CommandButton Command2;
    CommandButton Command3;
    CommandButton Command6;
    CommandButton Command4;
    TextBox subnet_mask_byte_1;
    TextBox subnet_mask_byte_2;
    TextBox subnet_mask_byte_3;
    TextBox subnet_mask_byte_4;
    TextBox default_gateway_byte_1;
    TextBox default_gateway_byte_2;
    TextBox default_gateway_byte_3;
    TextBox default_gateway_byte_4;
    TextBox server_port;
    TextBox hostname;
    Label Label6;
    Label Label7;
    Label Label8;
    Label Label9;
    Label Label10;
    Label Label11;
    Label Label13;
    Label Label12;
    Label Label14;
    CommandButton update;

    // Tab 3 "User Assignable Mapping", all in Frame3: row n (1 to 20) is the check box Check<n>,
    // the selector Combo<n + 1> and the caption Label<n + 15>; then READ and WRITE.
    Frame Frame3;
    CheckBox Check1, Check2, Check3, Check4, Check5, Check6, Check7, Check8, Check9, Check10,
        Check11, Check12, Check13, Check14, Check15, Check16, Check17, Check18, Check19, Check20;
    ComboBox Combo2, Combo3, Combo4, Combo5, Combo6, Combo7, Combo8, Combo9, Combo10, Combo11,
        Combo12, Combo13, Combo14, Combo15, Combo16, Combo17, Combo18, Combo19, Combo20, Combo21;
    Label Label16, Label17, Label18, Label19, Label20, Label21, Label22, Label23, Label24, Label25,
        Label26, Label27, Label28, Label29, Label30, Label31, Label32, Label33, Label34, Label35;
    CommandButton read;
    CommandButton write;

    // The measurement tables and their shared status box.
    ReportList ListView1;
    ReportList ListView3;
    ReportList ListView4;
    ReportList ListView5;
    ReportList ListView6;
    TextBox ipaddress_check_for_3x;

    Timer Timer1;
    Timer Timer2;
    Timer Timer3;
    Timer Timer4;
    Timer Timer5;
    Timer Timer6;
    Timer Timer7;

    // The status window "DEVICE_STATUS".
    DeviceStatusWindow Form6;
    // The windows of the network update's password step.
    PasswordWindow Form3;
    AuthenticationInfoWindow Form4;
};

}  // namespace tarvik
