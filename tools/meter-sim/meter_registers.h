#pragma once

#include <modbus.h>

#include <memory>

#include "simulator_options.h"

namespace meter_sim {

// The meter's registers in the table layout libmodbus answers from.
class MeterRegisters {
  public:
    explicit MeterRegisters(const SimulatorOptions& options);

    modbus_mapping_t* mapping() const { return mapping_.get(); }

    // A real meter shows, in its mapped value registers, the floats its assignment words point
    // at; call before every reply so writes to the assignment words show at once.
    void refresh_mapped_values();

  private:
    struct MappingDeleter {
        void operator()(modbus_mapping_t* mapping) const { modbus_mapping_free(mapping); }
    };

    void set_input_float(int offset, float value);
    void set_holding_float(int offset, float value);
    void set_network_defaults();

    std::unique_ptr<modbus_mapping_t, MappingDeleter> mapping_;
};

}  // namespace meter_sim
