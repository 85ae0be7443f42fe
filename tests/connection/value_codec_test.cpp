/*
 * Checks the codec between meter register bytes and doubles. IEEE32toDouble decodes four bytes
 * given most significant first, value_text turns a decoded value into display text, and
 * DoubleToIEEE32 writes a double into the window's I1 to I4 fields, which the fixture's w exposes
 * for reading back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <stdexcept>

#include "connection/value_codec.h"
#include "support/window_fixture.h"

namespace tarvik {
namespace {

// One 32-bit register pattern, the double IEEE32toDouble must give for it, and the text value_text
// must give for that double.
struct DecodeCase {
    std::uint32_t bits;
    double value;
    const char* text;
};

class Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, GivesTheValueRoundedToSevenDigitsAndItsText) {
    const DecodeCase c = GetParam();
    // The bits are split high byte first to match the argument order, so 0x43668000 passes 0x43,
    // 0x66, 0x80, 0x00 and must decode to 230.5.
    const double decoded = IEEE32toDouble(
        static_cast<std::uint8_t>(c.bits >> 24), static_cast<std::uint8_t>(c.bits >> 16),
        static_cast<std::uint8_t>(c.bits >> 8), static_cast<std::uint8_t>(c.bits));
    EXPECT_EQ(decoded, c.value);
    EXPECT_EQ(value_text(decoded), c.text);
}

// A quiet NaN and both infinities are all expected to read 9999999999, and 0.0001 stays plain
// while 1e-05 switches to the exponent text "1E-05".
INSTANTIATE_TEST_SUITE_P(RegisterValues, Decoding,
                         ::testing::Values(DecodeCase{0x00000000, 0.0, "0"},
                                           DecodeCase{0x3F800000, 1.0, "1"},
                                           DecodeCase{0xC2C80000, -100.0, "-100"},
                                           DecodeCase{0x43668000, 230.5, "230.5"},
                                           DecodeCase{0x3DCCCCCD, 0.1, "0.1"},
                                           DecodeCase{0x4B3C614E, 12345680.0, "12345680"},
                                           DecodeCase{0x00000001, 1.401298e-45, "1.401298E-45"},
                                           DecodeCase{0x7F7FFFFF, 3.402823e38, "3.402823E+38"},
                                           DecodeCase{0x12345678, 5.690457e-28, "5.690457E-28"},
                                           DecodeCase{0x7FC00000, 9999999999.0, "9999999999"},
                                           DecodeCase{0x7F800000, 9999999999.0, "9999999999"},
                                           DecodeCase{0xFF800000, 9999999999.0, "9999999999"},
                                           DecodeCase{0x38D1B717, 0.0001, "0.0001"},
                                           DecodeCase{0x3727C5AC, 1e-05, "1E-05"}),
                         [](const ::testing::TestParamInfo<DecodeCase>& param_info) {
                             char name[16];
                             // The prefix bits_ plus eight hex digits is 13 characters, which fits
                             // the 16-byte buffer, and each pattern is distinct, so the test names
                             // stay unique.
                             std::snprintf(name, sizeof name, "bits_%08X", param_info.param.bits);
                             return std::string(name);
                         });

TEST(ValueText, DoesNotFollowTheLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The name setlocale returns may be overwritten by the next call, so it is copied before the
    // locale is switched.
    const std::string saved = previous ? previous : "C";
    // A German numeric locale uses a comma as the decimal point; where that locale is not
    // installed, the test falls back to C and still runs.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        std::setlocale(LC_NUMERIC, "C");
    }
    EXPECT_EQ(value_text(230.5), "230.5");
    EXPECT_EQ(IEEE32toDouble(0x43, 0x66, 0x80, 0x00), 230.5);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

using Encoding = testing::WindowFixture;

TEST_F(Encoding, SplitsTheSingleMostSignificantByteFirst) {
    struct Case {
        double value;
        std::array<std::uint8_t, 4> bytes;
    };
    for (const Case& c :
         {Case{230.5, {0x43, 0x66, 0x80, 0x00}}, Case{0.1, {0x3D, 0xCC, 0xCC, 0xCD}},
          Case{1234, {0x44, 0x9A, 0x40, 0x00}}}) {
        DoubleToIEEE32(w, c.value);
        EXPECT_EQ((std::array<std::uint8_t, 4>{w.I1, w.I2, w.I3, w.I4}), c.bytes) << c.value;
        EXPECT_EQ(IEEE32toDouble(w.I1, w.I2, w.I3, w.I4), c.value);
    }
}

TEST_F(Encoding, OverflowFailsAndKeepsThePreviousBytes) {
    DoubleToIEEE32(w, 230.5);
    // 3.5e38 is above the largest float, 3.402823e38, so the encoder throws and I1 to I4 must
    // still hold the 230.5 bytes.
    EXPECT_THROW(DoubleToIEEE32(w, 3.5e38), std::overflow_error);
    EXPECT_EQ((std::array<std::uint8_t, 4>{w.I1, w.I2, w.I3, w.I4}),
              (std::array<std::uint8_t, 4>{0x43, 0x66, 0x80, 0x00}));
}

TEST(ByteRoutines, ShiftGivesTheHighByte) {
    EXPECT_EQ(rshft(0x2200, 8), 0x22);
    EXPECT_EQ(rshft(0x0100, 8), 1);
    EXPECT_EQ(rshft(0x0000, 8), 0);
    EXPECT_THROW(rshft(-256, 8), std::overflow_error);
}

TEST_F(Encoding, ReplyCursorCountsUpAndWraps) {
    w.reply_byte_count = 4;
    w.reply_byte_cursor = 0;
    std::vector<int> cursor;
    // With a count of 4, the cursor climbs to 4 inclusive and then wraps to 0.
    for (int i = 0; i < 6; ++i) cursor.push_back(addone(w));
    EXPECT_EQ(cursor, (std::vector<int>{1, 2, 3, 4, 0, 1}));
}

}  // namespace
}  // namespace tarvik
