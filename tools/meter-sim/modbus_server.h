#pragma once

#include <modbus.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "event_loop.h"
#include "fault_plan.h"
#include "meter_registers.h"
#include "simulator_options.h"
#include "unique_fd.h"

namespace meter_sim {

// The meter's Modbus TCP side: serves one client at a time, like the meter (or as many as the
// options allow), answers one request of a client before it reads that client's next, and takes
// a waiting client once a client closes.
class ModbusServer {
  public:
    // Listens at once; throws std::system_error when the port cannot be had.
    ModbusServer(const SimulatorOptions& options, MeterRegisters& registers, FaultPlan& faults,
                 EventLoop& loop);
    ~ModbusServer();
    ModbusServer(const ModbusServer&) = delete;
    ModbusServer& operator=(const ModbusServer&) = delete;

    // The port actually bound, which the kernel chose when the options asked for port 0.
    std::uint16_t port() const { return port_; }

  private:
    struct ContextDeleter {
        void operator()(modbus_t* context) const { modbus_free(context); }
    };

    struct Client {
        UniqueFd socket;
        // Counts the clients taken, so that a repeat never reaches a later client on the same
        // descriptor.
        unsigned number = 0;
    };

    void accept_client();
    void serve_request(int fd);
    void end_connection(int fd);
    // Answers the request; false when the answer closed the connection.
    bool answer(int fd, std::span<std::uint8_t> frame);
    // Has libmodbus answer the request into the capture pair and returns the reply's bytes.
    std::vector<std::uint8_t> captured_reply(std::span<std::uint8_t> frame);
    // True when the whole reply was handed to the client's connection.
    bool send_to_client(int fd, const std::vector<std::uint8_t>& reply);

    EventLoop& loop_;
    MeterRegisters& registers_;
    FaultPlan& faults_;
    std::optional<std::uint8_t> reply_unit_;
    std::unique_ptr<modbus_t, ContextDeleter> context_;
    UniqueFd listener_;
    std::size_t max_clients_;
    std::map<int, Client> clients_;
    // libmodbus writes a reply straight to its socket: it is given the capture pair's sending
    // end, so the reply can be altered and sent again before it goes to the client.
    UniqueFd capture_sender_;
    UniqueFd capture_receiver_;
    unsigned clients_taken_ = 0;
    std::uint16_t port_ = 0;
    bool report_requests_ = false;
};

}  // namespace meter_sim
