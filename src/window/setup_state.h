#pragma once

#include <cstdint>

namespace tarvik {

// The setup page (tab 0) and the device search page (tab 2): the mode of the next setup request
// and the steps of a network parameter update.
struct SetupState {
    bool read_4x_data = false;
    bool write_4x_data = false;
    // Low byte of the holding register the next setup request goes to (the high byte is 0).
    std::uint8_t address_4x = 0;

    bool device_search_mode = false;
    std::uint8_t found_device_count = 0;
    // The picked meter's network parameter block is being read into the boxes.
    bool network_read_pending = false;

    bool network_update_pending = false;
    bool password_check_network = false;
    bool close_after_network_write = false;
    bool network_reread_pending = false;
    // Timer2 runs as the one-shot that restarts the search after a network write.
    bool search_restart_due = false;
    // The connection UPDATE opened: the password goes out on this one only.
    std::uint32_t update_connection = 0;

    // The boxes are being filled from the meter's block: their range checks stay quiet.
    bool filling_network_boxes = false;
};

}  // namespace tarvik
