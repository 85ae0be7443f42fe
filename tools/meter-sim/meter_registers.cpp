/*
 * Builds the simulated meter's libmodbus register tables and keeps their derived parts current.
 * The constructor fills the measurement floats, the Password register, the network parameter
 * record and the assignment words, then derives the mapped values from them. The server checks
 * refusal_for_write before any reply, calls refresh_mapped_values just before libmodbus builds the
 * reply and restore_password_state right after it, so the Password register never keeps a written
 * value.
 */
#include "meter_registers.h"

#include <algorithm>
#include <new>
#include <span>

#include "float_words.h"
#include "register_layout.h"

namespace meter_sim {

namespace {

// Every measurement float defaults to its own register number, 30001 + offset, so a reader
// that labels values by register number shows each value beside its own label.
constexpr float default_measurement(int offset) {
    return static_cast<float>(30001 + offset);
}

NetworkSettings default_network_settings(const SimulatorOptions& options) {
    return {{127, 0, 0, 1}, {255, 255, 255, 0}, {127, 0, 0, 1}, 502, options.host_name};
}

constexpr std::uint16_t password_registers = 2;

}  // namespace

// There are no coils or discrete inputs. Holding registers run from 0 to 0x2214, the end of the
// assignment words, and input registers run from 0 to 0x2228, the end of the mapped values, so a
// Modbus address indexes the tables directly.
MeterRegisters::MeterRegisters(const SimulatorOptions& options)
    : mapping_(modbus_mapping_new_start_address(0, 0, 0, 0, 0, assignment_words.end(), 0,
                                                mapped_values.end())),
      password_state_(options.asks_for_password ? 0.0F : 1.0F),
      password_(options.password) {
    if (!mapping_) {
        throw std::bad_alloc();
    }
    for (int offset = measurement_floats.first; offset < measurement_floats.end(); offset += 2) {
        set_input_float(offset, default_measurement(offset));
    }
    // Applied after the defaults so they win, and a later override of the same offset wins over an
    // earlier one.
    for (const auto& [offset, value] : options.value_overrides) {
        set_input_float(offset, value);
    }
    restore_password_state();
    std::ranges::copy(default_network_settings(options).to_registers(),
                      mapping_->tab_registers + network_parameters.first);
    // By default word K points at offset 2K, so word 0 shows the float at 0 and word 19 the float
    // at 38.
    for (int word = 0; word < assignment_words.count; ++word) {
        mapping_->tab_registers[assignment_words.first + word] =
            static_cast<std::uint16_t>(2 * word);
    }
    for (const auto& [word, offset] : options.assignments) {
        mapping_->tab_registers[assignment_words.first + word] = offset;
    }
    refresh_mapped_values();
}

void MeterRegisters::refresh_mapped_values() {
    for (int word = 0; word < assignment_words.count; ++word) {
        const int source = mapping_->tab_registers[assignment_words.first + word];
        // Both registers must lie in 0x0000-0x03FF. A word holding 0x10 copies input registers
        // 0x10 and 0x11, while one holding 0x3FF or 0x2200 yields two zeros.
        const bool points_at_float = measurement_floats.contains(source, 2);
        for (int half = 0; half < 2; ++half) {
            mapping_->tab_input_registers[mapped_values.first + 2 * word + half] =
                points_at_float ? mapping_->tab_input_registers[source + half] : 0;
        }
    }
}

std::optional<std::uint8_t> MeterRegisters::refusal_for_write(const ModbusRequest& request) const {
    if (!request.writes(password_register, password_registers)) {
        return std::nullopt;
    }
    const bool whole_pair = request.address == password_register &&
                            request.count == password_registers && request.values.size() >= 4;
    // The whole float must equal the password exactly, so with the default a write must carry
    // 1234.
    if (whole_pair && float_from_bytes(request.values.first<4>()) == password_) {
        return std::nullopt;
    }
    // A write that only overlaps the Password pair, such as 0x44 x4, is refused even when it
    // carries the right password.
    return MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE;
}

void MeterRegisters::restore_password_state() {
    set_holding_float(password_register, password_state_);
}

NetworkSettings MeterRegisters::network_settings() const {
    return NetworkSettings::from_registers(std::span<const std::uint16_t, network_parameters.count>(
        mapping_->tab_registers + network_parameters.first, network_parameters.count));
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

}  // namespace meter_sim
