/*
 * Simulates the meter answering Modbus TCP frames for the fuzzer. reply_to reads the function,
 * start and count from the PDU and routes reads to read_reply and writes to write_reply, and
 * answer gives the reply the request's framing. State lives in setup_words_, which holds the setup
 * registers with the network block at its end, and in the twenty assignment words that map input
 * registers onto measurement floats. Every accepted write ends with show_password_state, so the
 * Password pair shows the state and never a written value.
 */
#include "fuzz/fuzz_meter.h"

#include <algorithm>
#include <bit>
#include <initializer_list>

namespace tarvik::fuzzing {

namespace {

using testing::Frame;

struct RegisterBlock {
    int first;
    int count;
    // Whole range inside the block: with {0x2200, 0x14}, start 0x2212 with length 2 ends at 0x2214
    // and fits, but length 3 does not.
    bool contains(int start, int length) const {
        return start >= first && start + length <= first + count;
    }
};

constexpr RegisterBlock measurement_floats{0x0000, 0x0400};
constexpr RegisterBlock mapped_values{0x2200, 0x0028};
constexpr RegisterBlock setup_parameters{0x0000, 0x0168};
constexpr RegisterBlock network_parameters{0x0168, 0x0010};
constexpr RegisterBlock assignment_words{0x2200, 0x0014};
constexpr RegisterBlock password_pair{0x0046, 2};

constexpr std::uint8_t read_holding = 3;
constexpr std::uint8_t read_input = 4;
constexpr std::uint8_t write_multiple = 16;
constexpr std::uint8_t illegal_function = 1;
constexpr std::uint8_t illegal_data_address = 2;
constexpr std::uint8_t illegal_data_value = 3;
constexpr int max_read_registers = 125;
constexpr int max_write_registers = 123;
// The PDU starts after the 7-byte header. Write data follows the function, start, count and byte
// count: 7+1+2+2+1 = 13.
constexpr std::size_t pdu_at = 7;
constexpr std::size_t write_data_at = 13;

constexpr std::size_t host_name_at = 16;
constexpr std::uint16_t sag1_min_hr = 0x0244;
const char* const mac_address = "00-11-22-33-44-55";

std::array<std::uint16_t, 2> float_words(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return {static_cast<std::uint16_t>(bits >> 16), static_cast<std::uint16_t>(bits & 0xFFFF)};
}

bool in_any(std::initializer_list<RegisterBlock> blocks, int start, int count) {
    return std::ranges::any_of(
        blocks, [&](const RegisterBlock& block) { return block.contains(start, count); });
}

// True when the ranges share any register: a write at 0x0045 with count 2 overlaps the password
// pair at 0x0046.
bool overlaps(const RegisterBlock& block, int start, int count) {
    return start < block.first + block.count && block.first < start + count;
}

}  // namespace

FuzzMeter::FuzzMeter() {
    // 192.168.1.10, 255.255.255.0, 192.168.1.1, two reserved bytes, port 502, "PQM-METER".
    const std::array<std::uint8_t, 2 * network_parameters.count> block{
        192, 168, 1,   10,  255, 255, 255, 0,   192, 168, 1, 1, 0, 0, 0x01, 0xF6,
        'P', 'Q', 'M', '-', 'M', 'E', 'T', 'E', 'R', 0,   0, 0, 0, 0, 0,    0};
    // Two bytes per word, high first: bytes 0x01 and 0xF6 become 0x01F6, which is 502.
    for (int word = 0; word < network_parameters.count; ++word) {
        const auto at = static_cast<std::size_t>(2 * word);
        setup_words_[static_cast<std::size_t>(network_parameters.first + word)] =
            static_cast<std::uint16_t>(block[at] << 8 | block[at + 1]);
    }
    // Sag1 min/hr in the first user assignable register, offsets 2 to 38 in the others: none
    // carries offset 0, so a value placed by words never read from the meter (all 0) shows under
    // the wrong parameter.
    assignment_words_[0] = sag1_min_hr;
    for (std::size_t word = 1; word < assignment_words_.size(); ++word) {
        assignment_words_[word] = static_cast<std::uint16_t>(2 * word);
    }
    show_password_state();
}

std::optional<Frame> FuzzMeter::answer(const Frame& request) {
    std::optional<Frame> reply = reply_to(request);
    if (reply) reply = testing::answering(request, *reply);
    return reply;
}

std::optional<Frame> FuzzMeter::reply_to(const Frame& request) {
    // Without a function, start and count, the frame gets no reply at all, not an exception.
    if (request.size() < pdu_at + 5) return std::nullopt;
    const std::uint8_t function = request[pdu_at];
    const int start = request[pdu_at + 1] << 8 | request[pdu_at + 2];
    const int count = request[pdu_at + 3] << 8 | request[pdu_at + 4];
    switch (function) {
        case read_holding:
        case read_input: {
            // The count is checked before the address, so a bad count at a bad address still gets
            // illegal_data_value.
            if (count < 1 || count > max_read_registers) {
                return testing::exception_reply(function, illegal_data_value);
            }
            // A read must lie wholly in one block. For example, 0x0160 with count 16 straddles
            // setup and network and is refused.
            const bool served =
                function == read_input
                    ? in_any({measurement_floats, mapped_values}, start, count)
                    : in_any({setup_parameters, network_parameters, assignment_words}, start,
                             count);
            if (!served) return testing::exception_reply(function, illegal_data_address);
            return read_reply(function, start, count);
        }
        case write_multiple:
            return write_reply(request, start, count);
        default:
            return testing::exception_reply(function, illegal_function);
    }
}

std::string FuzzMeter::discovery_answer() const {
    std::string host_name;
    // The host name runs from byte 16 and stops at the first zero, so the default "PQM-METER"
    // gives nine characters.
    for (std::size_t at = host_name_at; at < 2 * network_parameters.count; ++at) {
        const std::uint8_t byte = network_byte(at);
        if (byte == 0) break;
        host_name += static_cast<char>(byte);
    }
    return host_name + "\r\n" + mac_address + "\r\n";
}

std::string FuzzMeter::address() const {
    return std::to_string(network_byte(0)) + "." + std::to_string(network_byte(1)) + "." +
           std::to_string(network_byte(2)) + "." + std::to_string(network_byte(3));
}

void FuzzMeter::set_password_state(float state) {
    password_state_ = state;
    show_password_state();
}

float FuzzMeter::setup_value(int address) const {
    const auto at = static_cast<std::size_t>(address);
    // The high word is at `address`. at() throws for an address whose pair runs past 0x0177.
    const std::uint32_t high = setup_words_.at(at);
    return std::bit_cast<float>(high << 16 | setup_words_.at(at + 1));
}

Frame FuzzMeter::read_reply(std::uint8_t function, int start, int count) const {
    std::vector<std::uint8_t> data;
    for (int offset = start; offset < start + count; ++offset) {
        const std::uint16_t word =
            function == read_input ? input_word(offset) : holding_word(offset);
        data.push_back(static_cast<std::uint8_t>(word >> 8));
        data.push_back(static_cast<std::uint8_t>(word & 0xFF));
    }
    return testing::read_reply(function, data);
}

Frame FuzzMeter::write_reply(const Frame& request, int start, int count) {
    // The frame must hold exactly count words and a byte count of 2*count: count 2 needs 17 bytes
    // and a byte count of 4.
    if (count < 1 || count > max_write_registers ||
        request.size() != write_data_at + 2 * static_cast<std::size_t>(count) ||
        request[write_data_at - 1] != 2 * count) {
        return testing::exception_reply(write_multiple, illegal_data_value);
    }
    const bool whole_network_block =
        start == network_parameters.first && count == network_parameters.count;
    // The network block is writable only whole; any part of it lies outside both setup_parameters
    // and assignment_words and is refused.
    if (!in_any({setup_parameters, assignment_words}, start, count) && !whole_network_block) {
        return testing::exception_reply(write_multiple, illegal_data_address);
    }
    // A write touching 0x0046 or 0x0047 must be exactly that pair holding the password's float
    // bytes; otherwise no word of it is stored.
    if (overlaps(password_pair, start, count)) {
        const Frame password = testing::float_bytes(meter_password);
        const bool the_password =
            start == password_pair.first && count == password_pair.count &&
            std::equal(password.begin(), password.end(), request.begin() + write_data_at);
        if (!the_password) return testing::exception_reply(write_multiple, illegal_data_value);
    }
    for (int k = 0; k < count; ++k) {
        const auto at = write_data_at + 2 * static_cast<std::size_t>(k);
        const auto word = static_cast<std::uint16_t>(request[at] << 8 | request[at + 1]);
        const int offset = start + k;
        // Offsets 0x2200 to 0x2213 go to the assignment words; setup and network offsets index
        // setup_words_ directly.
        if (assignment_words.contains(offset, 1)) {
            assignment_words_[static_cast<std::size_t>(offset - assignment_words.first)] = word;
        } else {
            setup_words_[static_cast<std::size_t>(offset)] = word;
        }
    }
    // The Password register never keeps a password written to it.
    show_password_state();
    return testing::modbus_frame({write_multiple, request[pdu_at + 1], request[pdu_at + 2],
                                  request[pdu_at + 3], request[pdu_at + 4]});
}

std::uint16_t FuzzMeter::input_word(int offset) const {
    // A mapped pair reads the float its assignment word points at. For example, offset 0x2203 uses
    // word 3/2 = 1 and takes its low half (3%2); a word outside the floats reads 0.
    if (mapped_values.contains(offset, 1)) {
        const int value = offset - mapped_values.first;
        const int source = assignment_words_[static_cast<std::size_t>(value / 2)];
        if (!measurement_floats.contains(source, 2)) return 0;
        return input_word(source + value % 2);
    }
    // Floats sit on even offsets: offset 5 returns the low word of the value for register 4.
    const int first = offset - offset % 2;
    return float_words(testing::register_number_value(first))[static_cast<std::size_t>(offset % 2)];
}

std::uint16_t FuzzMeter::holding_word(int offset) const {
    if (assignment_words.contains(offset, 1)) {
        return assignment_words_[static_cast<std::size_t>(offset - assignment_words.first)];
    }
    return setup_words_[static_cast<std::size_t>(offset)];
}

std::uint8_t FuzzMeter::network_byte(std::size_t at) const {
    // Even bytes are high bytes, odd bytes low: byte 15 is the low byte of word 0x016F.
    const std::uint16_t word = setup_words_[network_parameters.first + at / 2];
    return static_cast<std::uint8_t>(at % 2 == 0 ? word >> 8 : word & 0xFF);
}

void FuzzMeter::show_password_state() {
    const auto words = float_words(password_state_);
    setup_words_[password_pair.first] = words[0];
    setup_words_[password_pair.first + 1] = words[1];
}

}  // namespace tarvik::fuzzing
