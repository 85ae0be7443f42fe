#pragma once

#include <array>
#include <cstdint>

namespace tarvik {

// What monitoring keeps between ticks: whether it runs, the mode, the tab the poll outstanding
// belongs to, and the table cell the next value goes to.
struct PollingState {
    bool connection_status = false;
    bool monitoring_active = false;
    std::uint8_t ipaddress_check = 0;
    // CONNECT or DISCONNECT has passed the address check once; a close then needs a log name.
    bool log_started = false;
    // The address was edited on a measurement tab; the next CONNECT closes the log first.
    bool host_changed = false;

    bool normal_data_mode = false;
    bool mapped_data_mode = false;

    bool polling_3x = false;
    bool polling_sag = false;
    bool polling_tod_zonewise = false;
    bool polling_tod_summary = false;
    bool polling_uar = false;

    std::int16_t poll_block_index = 0;
    std::int16_t starting_address = 0;
    std::uint8_t list_row = 0;
    std::uint8_t list_value_column = 0;
    bool activity_lamp_on = false;

    // The values of the user assigned registers collected in mapped mode.
    std::array<double, 21> mapped_values{};
    std::uint8_t mapped_value_count = 0;
};

}  // namespace tarvik
