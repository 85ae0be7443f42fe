#include "meter_registers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <string_view>

#include "float_words.h"
#include "register_layout.h"

namespace meter_sim {

namespace {

// Every measurement float defaults to its own register number, 30001 + offset, so a reader
// that labels values by register number shows each value beside its own label.
constexpr float default_measurement(int offset) {
    return static_cast<float>(30001 + offset);
}

constexpr std::array<std::uint8_t, 4> default_ip_address{127, 0, 0, 1};
constexpr std::array<std::uint8_t, 4> default_subnet_mask{255, 255, 255, 0};
constexpr std::array<std::uint8_t, 4> default_gateway{127, 0, 0, 1};
constexpr std::uint16_t default_server_port = 502;
constexpr std::string_view default_host_name = "TARVIK-SIM";
constexpr std::size_t host_name_bytes = 16;
static_assert(default_host_name.size() <= host_name_bytes);

}  // namespace

MeterRegisters::MeterRegisters(const SimulatorOptions& options)
    : mapping_(modbus_mapping_new_start_address(0, 0, 0, 0, 0, assignment_words.end(), 0,
                                                mapped_values.end())) {
    if (!mapping_) {
        throw std::bad_alloc();
    }
    for (int offset = measurement_floats.first; offset < measurement_floats.end(); offset += 2) {
        set_input_float(offset, default_measurement(offset));
    }
    for (const auto& [offset, value] : options.value_overrides) {
        set_input_float(offset, value);
    }
    set_holding_float(password_register, options.asks_for_password ? 0.0F : 1.0F);
    set_network_defaults();
    for (int word = 0; word < assignment_words.count; ++word) {
        mapping_->tab_registers[assignment_words.first + word] =
            static_cast<std::uint16_t>(2 * word);
    }
    refresh_mapped_values();
}

void MeterRegisters::refresh_mapped_values() {
    for (int word = 0; word < assignment_words.count; ++word) {
        const int source = mapping_->tab_registers[assignment_words.first + word];
        const bool points_at_float = measurement_floats.contains(source, 2);
        for (int half = 0; half < 2; ++half) {
            mapping_->tab_input_registers[mapped_values.first + 2 * word + half] =
                points_at_float ? mapping_->tab_input_registers[source + half] : 0;
        }
    }
}

void MeterRegisters::set_input_float(int offset, float value) {
    const auto words = float_to_words(value);
    mapping_->tab_input_registers[offset] = words[0];
    mapping_->tab_input_registers[offset + 1] = words[1];
}

void MeterRegisters::set_holding_float(int offset, float value) {
    const auto words = float_to_words(value);
    mapping_->tab_registers[offset] = words[0];
    mapping_->tab_registers[offset + 1] = words[1];
}

// The network block is a byte record packed two bytes to a register, first byte high:
// IP address, subnet mask, gateway, two reserved bytes, server port, host name.
void MeterRegisters::set_network_defaults() {
    std::array<std::uint8_t, 2 * network_parameters.count> bytes{};
    auto at = bytes.begin();
    for (const auto& address : {default_ip_address, default_subnet_mask, default_gateway}) {
        at = std::copy(address.begin(), address.end(), at);
    }
    at += 2;
    *at++ = default_server_port >> 8;
    *at++ = default_server_port & 0xFF;
    std::copy(default_host_name.begin(), default_host_name.end(), at);

    for (int word = 0; word < network_parameters.count; ++word) {
        mapping_->tab_registers[network_parameters.first + word] =
            static_cast<std::uint16_t>(bytes[2 * word] << 8 | bytes[2 * word + 1]);
    }
}

}  // namespace meter_sim
