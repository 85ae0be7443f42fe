/*
 * Checks parse_device_answer on raw datagram bytes. Host name and MAC address come from the first
 * two CR LF ended lines, and control characters are dropped. Long lines are cut to 64 characters,
 * and bytes above 127 are read as Latin-1 and given back as UTF-8.
 */
#include <gtest/gtest.h>

#include <string>

#include "setup/device_answer.h"

namespace tarvik {
namespace {

DeviceAnswer parsed(const std::string& text) {
    return parse_device_answer({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

TEST(DeviceAnswer, TakesTheFirstTwoLinesAsHostNameAndMac) {
    struct Case {
        const char* name;
        std::string datagram;
        DeviceAnswer expected;
    };
    for (const Case& c :
         {Case{"two lines", "METER7\r\n00-11-22-33-44-55\r\n", {"METER7", "00-11-22-33-44-55"}},
          Case{"one line", "METER7", {"METER7", ""}},
          Case{"one line ended", "METER7\r\n", {"METER7", ""}},
          Case{"three lines", "A\r\nB\r\nC\r\n", {"A", "B"}}, Case{"nothing", "", {"", ""}},
          Case{"a lone line feed is no line end", "A\nB", {"AB", ""}}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parsed(c.datagram), c.expected);
    }
}

TEST(DeviceAnswer, ShowsPlainTextWithoutControlCharactersAndCutsLongLines) {
    // ESC, DEL and the byte 0x85 vanish, leaving the printable rest of the escape sequence.
    EXPECT_EQ(parsed("\x1b[31mRED\x7f\x85\r\n\x01MAC").host_name, "[31mRED");
    EXPECT_EQ(parsed("\x01MAC\r\n\x01MAC").mac_address, "MAC");
    EXPECT_EQ(parsed(std::string(200, 'x')).host_name, std::string(64, 'x'));
    EXPECT_EQ(parsed("M\xE9TER").host_name, "M\xC3\xA9TER") << "8-bit text is Latin-1";
}

}  // namespace
}  // namespace tarvik
