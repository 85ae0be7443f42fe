/*
 * Starts a simulated meter process for each test and checks its register map byte by byte through
 * a bare Modbus TCP client. The MeterSimRegisters fixture owns the process and a client connected
 * to its port. Its read and write helpers each send one request, check the reply's function code
 * or echo, and return the registers. The tests cover the measurement floats from input register 0,
 * the assignment words at holding 0x2200 and the mapped values at input 0x2200, the network and
 * setup blocks, start options, the password register, and exception replies. meter_ is declared
 * before client_ because the client connects to the port of the process already started.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "support/meter_sim_process.h"
#include "support/raw_modbus_client.h"

namespace {

constexpr std::uint8_t read_holding = 0x03;
constexpr std::uint8_t read_input = 0x04;
constexpr std::uint8_t write_multiple = 0x10;

class MeterSimRegisters : public testing::Test {
  protected:
    // The args go to the simulator's command line. Members are built in declaration order, so
    // meter_ is running before client_ asks for its port.
    explicit MeterSimRegisters(std::vector<std::string> args = {})
        : meter_(std::move(args)), client_(meter_.port()) {}

    std::vector<std::uint16_t> read(std::uint8_t function, std::uint16_t address,
                                    std::uint16_t count) {
        const auto reply = client_.exchange(read_request(function, address, count));
        // A missing reply is recorded as a non-fatal failure and gives an empty vector, so
        // callers' size checks fail instead of the test crashing here.
        if (!reply) {
            ADD_FAILURE() << "no reply to a read at " << address;
            return {};
        }
        // An exception reply carries the function with its high bit set, so this check catches it
        // before registers_in reads the byte count.
        EXPECT_EQ((*reply)[0], function) << "exception reply to a read at " << address;
        return registers_in(*reply);
    }

    void write(std::uint16_t address, const std::vector<std::uint16_t>& values) {
        const Pdu request = write_request(address, values);
        const auto reply = client_.exchange(request);
        // ASSERT_TRUE in a void helper returns from write only; the calling test goes on.
        ASSERT_TRUE(reply);
        // A write-multiple reply is the request's first five bytes: function, two address bytes
        // and two count bytes.
        EXPECT_EQ(*reply, Pdu(request.begin(), request.begin() + 5))
            << "a write reply echoes function, address and count";
    }

    MeterSimProcess meter_;
    RawModbusClient client_;
};

TEST_F(MeterSimRegisters, FirstInputFloatIsSentHighWordFirst) {
    // 30001.0f is 0x46EA6200.
    EXPECT_EQ(client_.exchange(read_request(read_input, 0, 2)),
              Pdu({read_input, 0x04, 0x46, 0xEA, 0x62, 0x00}));
}

TEST_F(MeterSimRegisters, EveryInputFloatEqualsItsOwnRegisterNumber) {
    // The measurement floats fill input registers 0x0000 to 0x03FF, that is 1024 registers.
    constexpr int float_block_end = 0x0400;
    // 124 is even, so no float pair is split between two reads, and it stays under the
    // 125-register limit that the refusal with count 126 checks.
    constexpr int largest_even_read = 124;
    for (int start = 0; start < float_block_end; start += largest_even_read) {
        // Starts run 0, 124, …, 992, and the last read is cut to 1024 - 992 = 32 registers.
        const int count = std::min(largest_even_read, float_block_end - start);
        const auto registers =
            read(read_input, static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(count));
        ASSERT_EQ(registers.size(), static_cast<std::size_t>(count));
        for (int pair = 0; pair < count; pair += 2) {
            // The float at register offset k is 30001 + k; for example, offset 2 holds 30003.
            EXPECT_EQ(float_at(registers, pair), 30001.0F + static_cast<float>(start + pair))
                << "at offset " << start + pair;
        }
    }
}

TEST_F(MeterSimRegisters, AssignmentWordsDefaultToTheFirstTwentyFloats) {
    std::vector<std::uint16_t> expected;
    for (std::uint16_t word = 0; word < 20; ++word) {
        // Assignment word n defaults to 2n, the offset of the n-th float: 0, 2, …, 38.
        expected.push_back(static_cast<std::uint16_t>(2 * word));
    }
    EXPECT_EQ(read(read_holding, 0x2200, 20), expected);
}

TEST_F(MeterSimRegisters, MappedValuesShowTheFloatsTheAssignmentWordsPointAt) {
    // Each of the 20 assignment words yields a two-register float, so 40 registers.
    auto mapped = read(read_input, 0x2200, 40);
    ASSERT_EQ(mapped.size(), 40u);
    for (int pair = 0; pair < 20; ++pair) {
        EXPECT_EQ(float_at(mapped, 2 * pair), 30001.0F + static_cast<float>(2 * pair));
    }

    // Word 0 now points at offset 0x0100, so its float reads 30001 + 256.
    write(0x2200, {0x0100});
    // 0x2213 is word 19, the last word, pointed at 0x03FE, the last float pair in the measurement
    // block.
    write(0x2213, {0x03FE});
    write(0x2205, {0x2200});  // not a measurement float: reads as zero
    mapped = read(read_input, 0x2200, 40);
    ASSERT_EQ(mapped.size(), 40u);
    EXPECT_EQ(float_at(mapped, 0), 30001.0F + 0x0100);
    EXPECT_EQ(float_at(mapped, 2 * 5), 0.0F);
    EXPECT_EQ(float_at(mapped, 2 * 19), 30001.0F + 0x03FE);
    // Word 1 still holds its default offset 2, so it reads 30001 + 2.
    EXPECT_EQ(float_at(mapped, 2 * 1), 30003.0F) << "untouched words keep their floats";
}

TEST_F(MeterSimRegisters, NetworkBlockHoldsTheDefaultSettings) {
    const std::vector<std::uint16_t> expected{
        0x7F00, 0x0001,  // IP address 127.0.0.1
        0xFFFF, 0xFF00,  // subnet mask 255.255.255.0
        0x7F00, 0x0001,  // gateway 127.0.0.1
        0x0000,          // reserved
        502,             // server port
        0x5441, 0x5256, 0x494B, 0x2D53, 0x494D, 0x0000, 0x0000, 0x0000,  // "TARVIK-SIM"
    };
    // The 16 registers span 0x0168 to 0x0177; the refusal case at 0x0178 checks that the block
    // ends there.
    EXPECT_EQ(read(read_holding, 0x0168, 16), expected);
}

TEST_F(MeterSimRegisters, SetupParametersDefaultToZeroButThePasswordRegister) {
    // The 0x00DC = 220 setup registers take two reads because one read holds at most 125: here
    // 124, then 96.
    auto setup = read(read_holding, 0x0000, 124);
    const auto rest = read(read_holding, 124, 0x00DC - 124);
    setup.insert(setup.end(), rest.begin(), rest.end());
    ASSERT_EQ(setup.size(), 0x00DCu);
    for (std::size_t pair = 0; pair < setup.size(); pair += 2) {
        // Only offset 0x0046 defaults to 1.0; the start option --password-state 0 sets it to 0.0.
        const float expected = pair == 0x0046 ? 1.0F : 0.0F;
        EXPECT_EQ(float_at(setup, pair), expected) << "at offset " << pair;
    }
}

TEST_F(MeterSimRegisters, WritesAreReadBack) {
    struct Case {
        std::uint16_t address;
        std::vector<std::uint16_t> words;
    };
    // Cases are a setup float, the last setup pair (0x00DA + 2 = 0x00DC), the whole network block
    // in one write, and three assignment words. The refusal cases show that a partial write to the
    // network block is refused.
    const std::vector<Case> cases{
        {0x0010, words_of(230.5F)},
        {0x00DA, words_of(-1.0F)},
        {0x0168,
         {0xC0A8, 0x0164, 0xFFFF, 0x0000, 0xC0A8, 0x0101, 0, 1502, 0x4D45, 0x5445, 0x5200, 0, 0, 0,
          0, 0}},
        {0x2200, {0x0010, 0x0012, 0x03FE}},
    };
    for (const auto& [address, words] : cases) {
        write(address, words);
        EXPECT_EQ(read(read_holding, address, static_cast<std::uint16_t>(words.size())), words)
            << "at offset " << address;
    }
}

// args start the process, and expected is the float that a two-register read with function at
// address must give.
struct OptionCase {
    std::vector<std::string> args;
    std::uint8_t function;
    std::uint16_t address;
    float expected;

    friend std::ostream& operator<<(std::ostream& out, const OptionCase& option) {
        // Used by gtest when it prints a failing parameter; it reads args[0] and args[1], so every
        // case gives at least two args.
        return out << option.args[0] << " " << option.args[1] << ", read at " << option.address;
    }
};

class MeterSimStartOptions : public testing::TestWithParam<OptionCase> {};

TEST_P(MeterSimStartOptions, SetTheFloatsTheMeterStartsWith) {
    // Each case starts its own process with its own args, so this suite does not use the
    // MeterSimRegisters fixture.
    MeterSimProcess meter(GetParam().args);
    RawModbusClient client(meter.port());
    const auto reply = client.exchange(read_request(GetParam().function, GetParam().address, 2));
    ASSERT_TRUE(reply);
    EXPECT_EQ(float_at(registers_in(*reply), 0), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Options, MeterSimStartOptions,
    testing::Values(OptionCase{{"--password-state", "0"}, read_holding, 0x0046, 0.0F},
                    OptionCase{{"--password-state", "1"}, read_holding, 0x0046, 1.0F},
                    OptionCase{{"--value", "4=12.5"}, read_input, 0x0004, 12.5F},
                    OptionCase{{"--value", "0x3FE=-1.25"}, read_input, 0x03FE, -1.25F},
                    OptionCase{{"--value", "4=12.5"}, read_input, 0x2204, 12.5F},
                    OptionCase{{"--assign", "1=0x0244"}, read_input, 0x2202, 30001.0F + 0x0244},
                    OptionCase{{"--assign", "19=0x03AA"}, read_input, 0x2226, 30001.0F + 0x03AA},
                    OptionCase{{"--assign", "0=0x0400"}, read_input, 0x2200, 0.0F}));

TEST(MeterSimAssignOption, SetsTheAssignmentWords) {
    MeterSimProcess meter({"--assign", "0=0x0000", "--assign", "1=0x0244", "--assign", "1=0x0246"});
    RawModbusClient client(meter.port());
    const auto reply = client.exchange(read_request(read_holding, 0x2200, 3));
    ASSERT_TRUE(reply);
    // Word 1 is given twice and keeps 0x0246. Word 2 was not given, so it keeps its default 2 × 2
    // = 4.
    EXPECT_EQ(registers_in(*reply), (std::vector<std::uint16_t>{0x0000, 0x0246, 0x0004}))
        << "the last word given wins; the others keep their defaults";
}

class MeterSimPassword : public MeterSimRegisters {
  protected:
    // The simulator starts with the password register at 0.0 and the password set to 0042, which
    // the float 42.0 matches in the test below.
    MeterSimPassword() : MeterSimRegisters({"--password-state", "0", "--password", "0042"}) {}

    // The password is written as a float in the two-register pair at 0x0046.
    Pdu password_write(float password) { return write_request(0x0046, words_of(password)); }
};

TEST_F(MeterSimPassword, TheRegisterKeepsItsStateWhateverIsWritten) {
    // 0x90 is write_multiple with the exception bit set, followed by code 3.
    EXPECT_EQ(client_.exchange(password_write(41.0F)), Pdu({0x90, 0x03}));
    EXPECT_EQ(float_at(read(read_holding, 0x0046, 2), 0), 0.0F) << "after a wrong password";
    // The right password gets the normal echo reply, yet the register still reads 0.0.
    EXPECT_EQ(client_.exchange(password_write(42.0F)),
              Pdu({write_multiple, 0x00, 0x46, 0x00, 0x02}));
    // The six-register read from 0x0044 crosses the password pair; index 2 is register 0x0046.
    EXPECT_EQ(float_at(read(read_holding, 0x0044, 6), 2), 0.0F) << "after the right password";
}

struct RefusalCase {
    std::uint8_t function;
    std::uint16_t address;
    std::uint16_t count;
    std::uint8_t exception;

    friend std::ostream& operator<<(std::ostream& out, const RefusalCase& refusal) {
        // int{} makes the uint8_t print as a number, not as a character.
        return out << "function " << int{refusal.function} << " at " << refusal.address << " for "
                   << refusal.count;
    }
};

// The fixture reuses the process and client of MeterSimRegisters and adds the RefusalCase
// parameter.
class MeterSimRefusals : public MeterSimRegisters,
                         public testing::WithParamInterface<RefusalCase> {};

TEST_P(MeterSimRefusals, AnswerWithTheModbusException) {
    const auto [function, address, count, exception] = GetParam();
    // For writes, count sets how many zero words are sent; otherwise count is the number of
    // registers asked for.
    const Pdu request = function == write_multiple
                            ? write_request(address, std::vector<std::uint16_t>(count, 0))
                            : read_request(function, address, count);
    // A refused request is answered with function | 0x80 followed by the exception code.
    EXPECT_EQ(client_.exchange(request),
              Pdu({static_cast<std::uint8_t>(function | 0x80), exception}));
}

// Codes 1, 2 and 3 are Illegal Function, Illegal Data Address and Illegal Data Value. Address
// ranges give code 2, while bad counts and password writes give code 3.
INSTANTIATE_TEST_SUITE_P(
    OutsideTheRegisterMap, MeterSimRefusals,
    testing::Values(RefusalCase{0x01, 0x0000, 1, 1},              // coils: no such function
                    RefusalCase{read_input, 0x0000, 0, 3},        // zero registers
                    RefusalCase{read_holding, 0x0000, 126, 3},    // more than one reply holds
                    RefusalCase{read_input, 0x03FE, 4, 2},        // past the measurement floats
                    RefusalCase{read_input, 0x0400, 2, 2},        // the gap before mapped values
                    RefusalCase{read_input, 0x2226, 4, 2},        // past the mapped values
                    RefusalCase{read_holding, 0x0178, 1, 2},      // past the network block
                    RefusalCase{read_holding, 0x2212, 4, 2},      // past the assignment words
                    RefusalCase{write_multiple, 0x0400, 2, 2},    // no holding register there
                    RefusalCase{write_multiple, 0x0046, 2, 3},    // a wrong password
                    RefusalCase{write_multiple, 0x0044, 4, 3},    // password pair and more
                    RefusalCase{write_multiple, 0x0047, 1, 3},    // half the password pair
                    RefusalCase{write_multiple, 0x016A, 2, 2},    // part of the network block
                    RefusalCase{write_multiple, 0x0168, 15, 2},   // all but its last register
                    RefusalCase{write_multiple, 0x0160, 24, 2},   // setup and network at once
                    RefusalCase{write_multiple, 0x2212, 4, 2}));  // past the assignment words

}  // namespace
