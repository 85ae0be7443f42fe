#pragma once

#include <cstdint>

namespace tarvik {

// The setup page (tab 0) and the device search page (tab 2): the mode of the next setup request
// and the steps of a network parameter update.
struct SetupState {
    bool read_4x_data = false;
    bool write_4x_data = false;

    bool device_search_mode = false;
    std::uint8_t found_device_count = 0;

    bool network_update_pending = false;
    bool password_check_network = false;
    bool close_after_network_write = false;
};

}  // namespace tarvik
