#pragma once

#include <modbus.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "modbus_request.h"
#include "network_settings.h"
#include "simulator_options.h"

namespace meter_sim {

// The meter's registers in the table layout libmodbus answers from, and the writes the meter
// takes on top of its register layout.
class MeterRegisters {
  public:
    explicit MeterRegisters(const SimulatorOptions& options);

    modbus_mapping_t* mapping() const { return mapping_.get(); }

    // A real meter shows, in its mapped value registers, the floats its assignment words point
    // at; call before every reply so writes to the assignment words show at once.
    void refresh_mapped_values();

    // The Password register takes only a write of its register pair carrying the password;
    // the meter refuses any other write of it with exception 3.
    std::optional<std::uint8_t> refusal_for_write(const ModbusRequest& request) const;

    // The Password register shows whether the meter asks for a password, never a password
    // written to it; call after every write the meter took.
    void restore_password_state();

    NetworkSettings network_settings() const;

  private:
    struct MappingDeleter {
        void operator()(modbus_mapping_t* mapping) const { modbus_mapping_free(mapping); }
    };

    void set_input_float(int offset, float value);
    void set_holding_float(int offset, float value);

    std::unique_ptr<modbus_mapping_t, MappingDeleter> mapping_;
    float password_state_;
    float password_;
};

}  // namespace meter_sim
