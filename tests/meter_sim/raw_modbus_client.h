#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

// A bare Modbus TCP client over a POSIX socket, so the simulator is checked against the
// protocol's bytes and not against libmodbus, which it is built on.
using Pdu = std::vector<std::uint8_t>;

class RawModbusClient {
  public:
    static constexpr auto reply_timeout = std::chrono::milliseconds(3000);
    static constexpr auto silence_timeout = std::chrono::milliseconds(200);

    // Connects to 127.0.0.1; throws std::runtime_error when it cannot.
    explicit RawModbusClient(int port);
    ~RawModbusClient();
    RawModbusClient(const RawModbusClient&) = delete;
    RawModbusClient& operator=(const RawModbusClient&) = delete;

    // Sends the PDU in a frame with the next transaction id.
    void send(const Pdu& pdu);

    // The PDU of the reply to the last request sent; nullopt when none comes in time or the
    // server closed the connection. Bytes of a reply cut short by the timeout are kept for the
    // next call. Throws std::runtime_error on a frame that breaks Modbus TCP framing.
    std::optional<Pdu> receive(std::chrono::milliseconds timeout = reply_timeout);

    std::optional<Pdu> exchange(const Pdu& pdu) {
        send(pdu);
        return receive();
    }

  private:
    int fd_ = -1;
    std::uint16_t transaction_id_ = 0;
    std::vector<std::uint8_t> received_;
};

Pdu read_request(std::uint8_t function, std::uint16_t address, std::uint16_t count);
Pdu write_request(std::uint16_t address, const std::vector<std::uint16_t>& values);

// The registers a read reply carries; throws when its byte count does not match its length.
std::vector<std::uint16_t> registers_in(const Pdu& read_reply);

// Floats travel as IEEE 754 single precision, high word first.
float float_at(const std::vector<std::uint16_t>& registers, std::size_t index);
std::vector<std::uint16_t> words_of(float value);
