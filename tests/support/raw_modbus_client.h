#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// A bare Modbus TCP client over a POSIX socket, so the simulator is checked against the
// protocol's bytes and not against libmodbus, which it is built on.
using Pdu = std::vector<std::uint8_t>;
using Frame = std::vector<std::uint8_t>;

class RawModbusClient {
  public:
    static constexpr auto reply_timeout = std::chrono::milliseconds(3000);
    static constexpr auto silence_timeout = std::chrono::milliseconds(200);

    // Connects to 127.0.0.1; throws std::runtime_error when it cannot.
    explicit RawModbusClient(int port);
    ~RawModbusClient();
    RawModbusClient(const RawModbusClient&) = delete;
    RawModbusClient& operator=(const RawModbusClient&) = delete;

    // Sends the PDU in a frame with the next transaction id and unit 1.
    void send(const Pdu& pdu);

    // The PDU of the reply to the last request sent; nullopt when none comes in time or the
    // server closed the connection. A timeout of 0 takes only a reply already waiting. Throws
    // std::runtime_error on a frame that breaks Modbus TCP framing or answers another
    // transaction or unit.
    std::optional<Pdu> receive(std::chrono::milliseconds timeout = reply_timeout);

    std::optional<Pdu> exchange(const Pdu& pdu) {
        send(pdu);
        return receive();
    }

    // Ends the connection with a reset, as a client that gives up on it does; nothing is sent or
    // received after it.
    void reset();

    // Whole frames, header included, sent and taken as they are.
    void send_frame(const Frame& frame);
    // The next whole frame, as long as its length field says; bytes of a frame cut short by
    // the timeout are kept for the next call.
    std::optional<Frame> receive_frame(std::chrono::milliseconds timeout = reply_timeout);

    std::optional<Frame> exchange_frame(const Frame& frame) {
        send_frame(frame);
        return receive_frame();
    }

  private:
    int fd_ = -1;
    std::uint16_t transaction_id_ = 0;
    std::vector<std::uint8_t> received_;
};

// Bytes written as hexadecimal pairs separated by blanks: "00 06 01 03".
std::vector<std::uint8_t> hex_bytes(std::string_view text);

Pdu read_request(std::uint8_t function, std::uint16_t address, std::uint16_t count);
Pdu write_request(std::uint16_t address, const std::vector<std::uint16_t>& values);

// The registers a read reply carries; throws when its byte count does not match its length.
std::vector<std::uint16_t> registers_in(const Pdu& read_reply);

// Floats travel as IEEE 754 single precision, high word first.
float float_at(const std::vector<std::uint16_t>& registers, std::size_t index);
std::vector<std::uint16_t> words_of(float value);
