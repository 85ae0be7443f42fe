/*
 * Speaks Modbus TCP by hand over a blocking loopback socket. send wraps a PDU in a seven-byte MBAP
 * header with a rising transaction id, protocol 0, a length and unit 1, and receive checks and
 * strips that header. receive_frame collects bytes in received_ until the header's length field
 * says the frame is whole, so a frame split across reads, or cut short by a timeout, is finished
 * on a later call. The free helpers build read and write requests, split a read reply into
 * registers, and move floats to and from two big-endian words.
 */
#include "support/raw_modbus_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// The MBAP header: transaction id, protocol id and length, two bytes each, then one byte of unit
// id.
constexpr std::size_t mbap_length = 7;
constexpr std::uint8_t unit_id = 1;

// Big-endian: bytes 0x12 0x34 at index give 0x1234. The caller keeps index + 1 inside the vector.
std::uint16_t word_at(const std::vector<std::uint8_t>& bytes, std::size_t index) {
    return static_cast<std::uint16_t>(bytes[index] << 8 | bytes[index + 1]);
}

// High byte first, as Modbus puts every word on the wire.
void append_word(std::vector<std::uint8_t>& bytes, std::uint16_t word) {
    bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
}

}  // namespace

// SOCK_CLOEXEC keeps the socket out of programs the test process starts with exec.
RawModbusClient::RawModbusClient(int port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    if (fd_ < 0) {
        throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // errno is saved first because close may overwrite it before the message is built.
        const int error = errno;
        ::close(fd_);
        throw std::runtime_error("connect to 127.0.0.1:" + std::to_string(port) + ": " +
                                 std::strerror(error));
    }
}

RawModbusClient::~RawModbusClient() {
    if (fd_ >= 0) ::close(fd_);
}

void RawModbusClient::reset() {
    // With linger on and a zero linger time, close drops unsent data and sends a TCP reset instead
    // of the usual orderly close. fd_ becomes -1 so the destructor does not close it a second
    // time.
    const linger abort_at_once{.l_onoff = 1, .l_linger = 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abort_at_once, sizeof abort_at_once);
    ::close(fd_);
    fd_ = -1;
}

void RawModbusClient::send(const Pdu& pdu) {
    // The id is advanced before the frame is built, so the first request carries 1. receive
    // matches only this id, so only a reply to the latest send is accepted.
    ++transaction_id_;
    Frame frame;
    append_word(frame, transaction_id_);
    append_word(frame, 0);
    // The MBAP length counts the unit id plus the PDU: a 5-byte read request gives 6.
    append_word(frame, static_cast<std::uint16_t>(pdu.size() + 1));
    frame.push_back(unit_id);
    frame.insert(frame.end(), pdu.begin(), pdu.end());
    send_frame(frame);
}

std::optional<Pdu> RawModbusClient::receive(std::chrono::milliseconds timeout) {
    const auto frame = receive_frame(timeout);
    if (!frame) {
        return std::nullopt;
    }
    // The reply must carry the last id sent, protocol 0 and unit 1, and at least one PDU byte. A
    // frame of exactly 7 bytes is a bare header and throws.
    if (word_at(*frame, 0) != transaction_id_ || word_at(*frame, 2) != 0 ||
        (*frame)[6] != unit_id || frame->size() <= mbap_length) {
        throw std::runtime_error("reply frame does not match the request");
    }
    // The PDU is everything after the header, function code first.
    return Pdu(frame->begin() + mbap_length, frame->end());
}

void RawModbusClient::send_frame(const Frame& frame) {
    // A partial send counts as failure. MSG_NOSIGNAL makes a send to a closed peer return an error
    // instead of raising SIGPIPE.
    if (::send(fd_, frame.data(), frame.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(frame.size())) {
        throw std::runtime_error(std::string("send: ") + std::strerror(errno));
    }
}

std::optional<Frame> RawModbusClient::receive_frame(std::chrono::milliseconds timeout) {
    // One deadline covers the whole frame, so several partial reads together wait at most timeout.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Until the header is in, the target is the header alone. After that it is 6 plus the length
    // field, because that length counts from the unit id: a length of 6 gives a 12-byte frame.
    const auto frame_length = [this] {
        return received_.size() < mbap_length ? mbap_length
                                              : mbap_length - 1 + word_at(received_, 4);
    };
    while (received_.size() < frame_length()) {
        // Rounding up makes a remainder under a millisecond still wait 1 ms. Past the deadline the
        // value is clamped to 0, so poll only checks for bytes already waiting.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd polled{fd_, POLLIN, 0};
        // poll returns 0 on timeout and a negative value on error; both give nullopt and leave any
        // partial frame in received_.
        if (::poll(&polled, 1, static_cast<int>(std::max<long long>(left.count(), 0))) <= 0) {
            return std::nullopt;
        }
        std::uint8_t chunk[512];
        // It reads no more than the current frame still needs, so bytes of a following frame stay
        // queued for the next call.
        const ssize_t got =
            ::recv(fd_, chunk, std::min(sizeof chunk, frame_length() - received_.size()), 0);
        // recv returns 0 when the server has closed and a negative value on error.
        if (got <= 0) {
            return std::nullopt;
        }
        received_.insert(received_.end(), chunk, chunk + got);
    }
    // Hands the frame back and leaves received_ empty for the next frame.
    return std::exchange(received_, {});
}

// Each piece up to the next blank must be exactly two hex digits: "0A" gives 10, while "A", "0AB"
// or the empty piece between two blanks throws. One trailing blank is accepted.
std::vector<std::uint8_t> hex_bytes(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    while (!text.empty()) {
        const auto pair = text.substr(0, text.find(' '));
        std::uint8_t byte = 0;
        const auto [end, error] = std::from_chars(pair.data(), pair.data() + pair.size(), byte, 16);
        if (pair.size() != 2 || error != std::errc{} || end != pair.data() + pair.size()) {
            throw std::invalid_argument("not a hexadecimal byte: '" + std::string(pair) + "'");
        }
        bytes.push_back(byte);
        // The min keeps remove_prefix in range for the last pair, which has no blank after it.
        text.remove_prefix(std::min(text.size(), pair.size() + 1));
    }
    return bytes;
}

// The layout is function code, start address, count, each word big-endian: read_request(0x03, 0,
// 2) gives 03 00 00 00 02.
Pdu read_request(std::uint8_t function, std::uint16_t address, std::uint16_t count) {
    Pdu pdu{function};
    append_word(pdu, address);
    append_word(pdu, count);
    return pdu;
}

Pdu write_request(std::uint16_t address, const std::vector<std::uint16_t>& values) {
    // 0x10 is the Modbus write-multiple-registers function. It is followed by the address, the
    // register count, a one-byte byte count of two per register, and then the values.
    Pdu pdu{0x10};
    append_word(pdu, address);
    append_word(pdu, static_cast<std::uint16_t>(values.size()));
    pdu.push_back(static_cast<std::uint8_t>(2 * values.size()));
    for (const auto value : values) {
        append_word(pdu, value);
    }
    return pdu;
}

std::vector<std::uint16_t> registers_in(const Pdu& read_reply) {
    // A reply is the function code, a byte count, then the registers. The count must equal the
    // bytes that follow and be even, so 03 04 00 01 00 02 gives {1, 2}.
    if (read_reply.size() < 2 || read_reply[1] != read_reply.size() - 2 || read_reply[1] % 2 != 0) {
        throw std::runtime_error("read reply byte count does not match its length");
    }
    std::vector<std::uint16_t> registers;
    for (std::size_t at = 2; at < read_reply.size(); at += 2) {
        registers.push_back(word_at(read_reply, at));
    }
    return registers;
}

// High word first: {0x3F80, 0x0000} gives 1.0f. at() throws std::out_of_range when index + 1 is
// past the end.
float float_at(const std::vector<std::uint16_t>& registers, std::size_t index) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(registers.at(index)) << 16 |
                                registers.at(index + 1));
}

// The inverse of float_at: 1.0f gives {0x3F80, 0x0000}.
std::vector<std::uint16_t> words_of(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return {static_cast<std::uint16_t>(bits >> 16), static_cast<std::uint16_t>(bits & 0xFFFF)};
}
