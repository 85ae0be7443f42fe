/*
 * Declares the main window's state, controls and platform ports in one struct that every handler
 * takes by reference. The scalar members are shared between handlers with no locking. For example,
 * poll_block_index and the list cursor are written by the poll, the failure path and CONNECT
 * alike, so their meaning depends on the order in which those handlers run. The ports are
 * references, so the platform objects must outlive the window. TransportState is built from the
 * scheduler member declared before it.
 */
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "connection/device_status_window.h"
#include "connection/transport_state.h"
#include "platform/check_box.h"
#include "platform/clock.h"
#include "platform/combo_box.h"
#include "platform/command_button.h"
#include "platform/dialogs.h"
#include "platform/frame.h"
#include "platform/label.h"
#include "platform/option_button.h"
#include "platform/report_list.h"
#include "platform/scheduler.h"
#include "platform/socket.h"
#include "platform/tab_control.h"
#include "platform/text_box.h"
#include "platform/timer.h"

namespace tarvik {

namespace workbook {
class Application;
class Workbook;
class Worksheet;
}  // namespace workbook

struct ScreenSize {
    double width_twips = 0;
    double height_twips = 0;
};

// What the window is given by the platform it runs on.
struct MainWindowPorts {
    // Bound by reference; the window keeps no copy, so the scheduler, clock, dialogs and socket
    // must outlive it.
    Scheduler& scheduler;
    Clock& clock;
    Dialogs& dialogs;
    Socket& socket;
    ScreenSize screen;
    std::filesystem::path log_folder;
};

// The tabs of SSTab1.
enum Tab : int {
    // Each value is the index SSTab1.tab() returns, and the handlers branch on it.
    tab_read_write_4x = 0,
    tab_read_only_3x = 1,
    tab_search_devices = 2,
    tab_user_assignable_mapping = 3,
    tab_sag_swell = 4,
    tab_tod_summary = 5,
    tab_tod_zonewise = 6,
    tab_user_assigned_register = 7,
};

// The main window: every member of its state by name, its controls and its ports. Created with
// all members zero, false or empty; Form_Load gives the start-up values.
struct MainWindow {
    explicit MainWindow(const MainWindowPorts& ports);
    // Not copyable: it holds references and owns the log application through a unique_ptr.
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

    // The transport's own bookkeeping: the request awaited, reply framing, reconnect pacing.
    TransportState transport{scheduler};

    // State.
    bool connection_status = false;
    std::uint8_t length = 0;
    std::int16_t starting_address = 0;
    // 255 (valid_ipaddress_check) after a CONNECT with a valid address, 0 after one without.
    std::uint8_t ipaddress_check = 0;
    std::int16_t combo_value = 0;
    bool write_4x_data = false;
    bool connection_established = false;
    bool password_check_network = false;
    std::uint8_t I1 = 0;
    std::uint8_t I2 = 0;
    std::uint8_t I3 = 0;
    std::uint8_t I4 = 0;
    std::uint8_t address_4x = 0;
    // Set while a reply is awaited. Timer5 stops at a tick that finds it set, and a failed request
    // or an address edit clears it.
    bool data_recieve = false;
    double decoded_value = 0;
    bool monitoring_active = false;
    std::uint8_t reply_byte_count = 0;
    std::array<std::uint8_t, 201> receive_buffer{};
    std::array<std::uint8_t, 19> query_frame{};
    std::array<std::uint8_t, 61> network_write_frame{};
    bool network_reread_pending = false;
    std::uint8_t uar_byte_count = 0;
    bool normal_data_mode = false;
    bool mapped_data_mode = false;
    std::array<std::uint8_t, 19> mapped_query_frame{};
    std::array<std::uint8_t, 19> uar_read_frame{};
    std::array<double, 21> mapped_values{};
    std::uint8_t mapped_value_count = 0;
    bool uar_read_pending = false;
    std::array<std::uint16_t, 21> uar_assignments{};
    std::int16_t uar_word_index = 0;
    std::int16_t uar_byte_offset = 0;
    std::uint8_t send_index = 0;
    std::int16_t mapped_display_index = 0;
    std::int16_t mapped_display_register = 0;
    int mapped_display_row = 0;
    std::uint8_t mapped_display_column = 0;
    bool uar_first_register_pending = false;
    bool log_closed = false;
    bool uar_check_reverting = false;
    std::uint8_t network_reply_cursor = 0;
    std::array<std::uint8_t, 15> hostname_bytes{};
    bool network_read_pending = false;
    // Whether Label3 is orange; the lamp may light again only while this is false.
    bool activity_lamp_on = false;
    // One flag per measurement tab. The refused close clears all five, and connect and disconnect
    // set or clear the selected tab's flag.
    bool polling_3x = false;
    bool polling_sag = false;
    bool polling_tod_zonewise = false;
    bool polling_tod_summary = false;
    bool polling_uar = false;
    bool holding_register_request = false;
    bool read_4x_data = false;
    bool device_search_mode = false;
    bool network_update_pending = false;
    bool close_after_network_write = false;
    std::uint8_t found_device_count = 0;
    bool uar_fill_selectors = false;
    std::uint8_t split_index = 0;
    std::vector<std::string> split_octets;
    std::vector<std::string> device_reply_lines;
    // Together with list_value_column, the table cell where the next reply's values are written.
    // Poll blocks and failures set both before they are used.
    std::uint8_t list_row = 0;
    std::uint8_t reply_byte_cursor = 0;
    std::uint8_t list_value_column = 0;
    // 0 after DISCONNECT or a refused close, 1 at CONNECT and after a wrap; each failed block
    // moves it on by one.
    std::int16_t poll_block_index = 0;
    std::string datagram_text;
    std::int16_t receive_index = 0;
    // Wider than a 16-bit integer: an hour of scans numbers past 32,767.
    std::int32_t query_number = 0;
    double log_row = 0;
    std::int32_t log_sheet_index = 0;
    bool log_connection_active = false;
    bool log_name_edited = false;
    // CONNECT opens a workbook only while this is set, then clears it.
    bool log_workbook_needed = false;
    bool log_rollover_guard = false;
    bool log_started = false;
    bool poll_failed = false;
    std::uint8_t hour_tick_count = 0;
    bool rotation_requested = false;
    // While set, the activity lamp stays white.
    bool send_failed = false;
    // Set by an address edit on a measurement tab; the next CONNECT closes the open log if it
    // still has one, then clears it.
    bool host_changed = false;

    // The open log: the application owns the workbook, the workbook its worksheets.
    std::unique_ptr<workbook::Application> excel_application;
    workbook::Workbook* log_workbook = nullptr;
    workbook::Worksheet* log_worksheet = nullptr;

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
    // Both share polling_mode_group, so at most one of the two modes is selected.
    OptionButton normal_data{polling_mode_group};
    OptionButton mapped_data{polling_mode_group};

    TabControl SSTab1;

    // Tab 0 "Read/Write (4x)".
    ComboBox Combo1;
    Frame Frame1;
    TextBox enter_4x_value;
    CommandButton SEND;
    Frame Frame2;
    OptionGroup read_write_group;
    OptionButton read_select{read_write_group};
    OptionButton write_select{read_write_group};
    TextBox transaction;

    // Tab 2 "Search Devices".
    ReportList ListView2;
    TextBox error_in_scan;
    Frame password_check;

    // The measurement tables and their shared status box.
    ReportList ListView1;
    ReportList ListView3;
    ReportList ListView4;
    ReportList ListView5;
    ReportList ListView6;
    // The refused close writes its request for a log location here.
    TextBox ipaddress_check_for_3x;

    // The poll tick: connect and disconnect leave it to other code to start, but both disconnect
    // paths and the refused close stop it.
    Timer Timer1;
    Timer Timer2;
    Timer Timer3;
    // Stopped whenever a request fails.
    Timer Timer4;
    // The assignment-word tick: it runs at 50 ms until a read is sent, or at 1000 ms to retry a
    // failed read.
    Timer Timer5;
    Timer Timer6;
    // The clock tick behind lbldate and lbltime.
    Timer Timer7;

    // The status window "DEVICE_STATUS".
    DeviceStatusWindow Form6;
};

}  // namespace tarvik
