/*
 * Checks the 32-byte network parameter block both ways. Bytes 0 to 11 hold the twelve octets, 12
 * and 13 are reserved, 14 and 15 hold the server port high byte first, and 16 to 31 hold the host
 * name, zero padded. read_network_parameters turns a block into texts.
 * build_network_parameter_block turns texts back into a block or, with no block, a refusal text
 * naming the broken rule. check_network_parameter reports a blank box.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/network_parameter_block.h"

namespace tarvik {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Joins two byte lists so an expected field reads as its run plus its padding.
Bytes operator+(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Bytes block_with(const Bytes& octets, std::uint8_t port_high, std::uint8_t port_low,
                 const Bytes& host_name_field) {
    // Starts all zero, so a host name field shorter than sixteen bytes is zero ended.
    Bytes block(32, 0);
    std::copy(octets.begin(), octets.end(), block.begin());
    block[12] = 0xAA;  // reserved: never read
    block[13] = 0xBB;
    block[14] = port_high;
    block[15] = port_low;
    std::copy(host_name_field.begin(), host_name_field.end(), block.begin() + 16);
    return block;
}

NetworkParameterTexts texts_with(const std::string& port, const std::string& host_name) {
    NetworkParameterTexts texts;
    // Valid values for all twelve boxes, so each case breaks only the field it names.
    const std::vector<std::string> octets{"192", "168", "1",   "50",  "255", "255",
                                          "255", "0",   "192", "168", "1",   "1"};
    std::copy(octets.begin(), octets.end(), texts.octets.begin());
    texts.server_port = port;
    texts.hostname = host_name;
    return texts;
}

Bytes bytes_of(const NetworkBlockBuild& build, std::size_t from, std::size_t count) {
    // A refused build has no block, and the empty result then fails any comparison with expected
    // bytes.
    if (!build.block) return {};
    return {build.block->begin() + static_cast<std::ptrdiff_t>(from),
            build.block->begin() + static_cast<std::ptrdiff_t>(from + count)};
}

TEST(NetworkParameterBlock, ReadsEachOctetThePortAndTheHostNameAsTheMeterHoldsThem) {
    const Bytes octets{192, 168, 1, 255, 255, 255, 255, 0, 10, 0, 0, 254};
    // Port bytes 0x01 then 0xF6 give 1 * 256 + 246 = 502, the high byte first.
    const NetworkParameterTexts texts =
        read_network_parameters(block_with(octets, 0x01, 0xF6, {'A', 'B', 'C'}));
    const std::vector<std::string> expected{"192", "168", "1",  "255", "255", "255",
                                            "255", "0",   "10", "0",   "0",   "254"};
    EXPECT_EQ(std::vector<std::string>(texts.octets.begin(), texts.octets.end()), expected);
    EXPECT_EQ(texts.server_port, "502");
    EXPECT_EQ(texts.hostname, "ABC");
}

TEST(NetworkParameterBlock, TheHostNameEndsAtItsFirstZeroOrAfterFifteenBytes) {
    struct Case {
        const char* name;
        Bytes field;
        std::string expected;
    };
    // Byte 31 holds Z right after fifteen N's, yet reading stops at fifteen bytes. A zero inside
    // ends the name early: A B 0 C D reads as AB.
    for (const Case& c :
         {Case{"fifteen bytes, byte 31 not read", Bytes(15, 'N') + Bytes{'Z'},
               std::string(15, 'N')},
          Case{"a zero inside", {'A', 'B', 0, 'C', 'D'}, "AB"}, Case{"no name", {}, ""},
          Case{"a Latin-1 byte", {'M', 0xE9}, "M\xC3\xA9"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_network_parameters(block_with(Bytes(12, 1), 0, 0, c.field)).hostname,
                  c.expected);
    }
}

TEST(NetworkParameterBlock, WritesThePortHighByteFirstAndTheReservedBytesAsZero) {
    struct Case {
        std::string port;
        Bytes bytes;
    };
    // Leading zeros are accepted, so 00502 builds the same bytes as 502, and the reserved bytes 12
    // and 13 come out zero.
    for (const Case& c : {Case{"502", {0, 0, 0x01, 0xF6}}, Case{"0", {0, 0, 0, 0}},
                          Case{"65535", {0, 0, 0xFF, 0xFF}}, Case{"00502", {0, 0, 0x01, 0xF6}}}) {
        SCOPED_TRACE(c.port);
        EXPECT_EQ(bytes_of(build_network_parameter_block(texts_with(c.port, "M")), 12, 4), c.bytes);
    }
}

TEST(NetworkParameterBlock, WritesTheHostNameZeroPadded) {
    struct Case {
        const char* name;
        std::string typed;
        Bytes field;
    };
    // A typed backslash followed by 0 ends the name, and blanks count as a name, not as a blank
    // box.
    for (const Case& c :
         {Case{"short", "ABC", Bytes{'A', 'B', 'C'} + Bytes(13, 0)},
          Case{"fifteen characters", std::string(15, 'X'), Bytes(15, 'X') + Bytes{0}},
          Case{"cut at a typed \\0", "AB\\0CD", Bytes{'A', 'B'} + Bytes(14, 0)},
          Case{"blanks are a name", "  ", Bytes{' ', ' '} + Bytes(14, 0)}}) {
        SCOPED_TRACE(c.name);
        const NetworkBlockBuild build = build_network_parameter_block(texts_with("502", c.typed));
        EXPECT_EQ(build.refusal, "");
        EXPECT_EQ(bytes_of(build, 16, 16), c.field);
    }
}

TEST(NetworkParameterBlock, RefusesABlankBoxOrOneOutOfItsRangeWithItsText) {
    struct Case {
        const char* name;
        std::size_t octet;  // 12: the port, 13: the host name
        std::string text;
        std::string refusal;
    };
    const std::string octet_range = "enter value in range of (0 to 255) only";
    const std::string last_octet_range = "enter value in range of (1 to 254) only";
    const std::string port_range = "enter value in range of (0 to 65535) only";
    const std::string host_name = "enter hostname in printable characters only (at most 15)";
    for (const Case& c :
         {Case{"blank octet", 5, "", "Blank not allowed"},
          Case{"blank host name", 13, "", "Blank not allowed"},
          Case{"octet 256", 0, "256", octet_range},
          Case{"last IP octet 255", 3, "255", last_octet_range},
          Case{"last IP octet 0", 3, "0", last_octet_range},
          Case{"gateway octet not a number", 11, "1a", octet_range},
          Case{"negative octet", 6, "-1", octet_range}, Case{"port 65536", 12, "65536", port_range},
          Case{"sixteen characters", 13, std::string(16, 'X'), host_name},
          Case{"a control character", 13, "ME\tTER", host_name},
          Case{"beyond ASCII", 13, "M\xC3\xA9TER", host_name}}) {
        SCOPED_TRACE(c.name);
        NetworkParameterTexts texts = texts_with("502", "METER7");
        // Octet 3 is held to 1 to 254 while the others allow 0 to 255. A value that is not a plain
        // decimal in range, such as 1a or -1, gets the range text.
        if (c.octet < 12) texts.octets[c.octet] = c.text;
        if (c.octet == 12) texts.server_port = c.text;
        if (c.octet == 13) texts.hostname = c.text;
        const NetworkBlockBuild build = build_network_parameter_block(texts);
        EXPECT_FALSE(build.block);
        EXPECT_EQ(build.refusal, c.refusal);
    }
}

TEST(NetworkParameterBlock, OnlyAnEmptyBoxIsBlank) {
    NetworkParameterTexts texts = texts_with("502", "METER7");
    // Only the empty string counts as blank: a single space passes this check.
    EXPECT_FALSE(check_network_parameter(texts));
    texts.hostname = " ";
    EXPECT_FALSE(check_network_parameter(texts));
    texts.hostname = "";
    EXPECT_TRUE(check_network_parameter(texts));
}

}  // namespace
}  // namespace tarvik
