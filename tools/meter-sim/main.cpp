/*
 * Starts the meter simulator. A usage error prints the usage text and exits with 2. Otherwise main
 * builds the event loop, registers, fault plan and Modbus server, plus discovery when a discovery
 * port was given, and prints the ports. It then dispatches until the stop pipe turns readable, and
 * a std::system_error on the way exits with EXIT_FAILURE.
 */
#include <cstdlib>
#include <iostream>
#include <optional>
#include <span>
#include <system_error>

#include "discovery_responder.h"
#include "event_loop.h"
#include "fault_plan.h"
#include "meter_registers.h"
#include "modbus_server.h"
#include "simulator_options.h"
#include "stop_signal.h"

int main(int argc, char** argv) {
    using namespace meter_sim;

    SimulatorOptions options;
    try {
        // argv + 1 skips the program name.
        options = parse_options(std::span<const char* const>(argv + 1, argc - 1));
    } catch (const UsageError& error) {
        std::cerr << "meter-sim: " << error.what() << "\n" << usage_text();
        return 2;
    }

    try {
        const int stop_fd = install_stop_signal_pipe();
        // The loop is declared first, so it is destroyed last, after the DiscoveryResponder whose
        // destructor still calls unwatch on it.
        EventLoop loop;
        MeterRegisters registers(options);
        FaultPlan faults(options.faults);
        ModbusServer server(options, registers, faults, loop);
        std::optional<DiscoveryResponder> discovery;
        if (options.discovery_port) {
            discovery.emplace(options, registers, faults, loop);
        }
        // Tests read this line to learn the ports; it must reach them before the first request.
        std::cout << "listening on " << server.port();
        if (discovery) {
            std::cout << ", discovery on " << discovery->port();
        }
        // std::endl flushes, which matters when stdout is a pipe and would otherwise hold the line
        // back.
        std::cout << std::endl;
        loop.run_until_readable(stop_fd);
    } catch (const std::system_error& error) {
        std::cerr << "meter-sim: " << error.what() << "\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
