/*
 * Tests the float codec. IEEE32toDouble takes four bytes, most significant first, and gives a
 * double rounded to seven significant digits. value_text formats that double regardless of the C
 * locale. DoubleToIEEE32 encodes back to four bytes and throws std::overflow_error outside the
 * single-precision range. decode_register_values turns a reply's register data into one value per
 * register pair.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "modbus/float_codec.h"

namespace tarvik::modbus {
namespace {

struct DecodeCase {
    std::uint32_t bits;
    double value;
    const char* text;
};

class Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, GivesTheValueRoundedToSevenDigitsAndItsText) {
    const DecodeCase c = GetParam();
    // The 32-bit pattern is split most significant byte first, the order the registers carry.
    const double decoded = IEEE32toDouble(
        static_cast<std::uint8_t>(c.bits >> 24), static_cast<std::uint8_t>(c.bits >> 16),
        static_cast<std::uint8_t>(c.bits >> 8), static_cast<std::uint8_t>(c.bits));
    EXPECT_EQ(decoded, c.value);
    EXPECT_EQ(value_text(decoded), c.text);
}

// The table shows NaN and both infinities decoding to 9999999999. It also shows fixed notation up
// to 999999900000000 and down to 0.0001, and E notation with a signed exponent of at least two
// digits from 1E+15 and below 0.0001, as with 1E-05.
INSTANTIATE_TEST_SUITE_P(RegisterValues, Decoding,
                         ::testing::Values(DecodeCase{0x00000000, 0.0, "0"},
                                           DecodeCase{0x3F800000, 1.0, "1"},
                                           DecodeCase{0xC2C80000, -100.0, "-100"},
                                           DecodeCase{0x43668000, 230.5, "230.5"},
                                           DecodeCase{0x3DCCCCCD, 0.1, "0.1"},
                                           DecodeCase{0x4B3C614E, 12345680.0, "12345680"},
                                           DecodeCase{0x00000001, 1.401298e-45, "1.401298E-45"},
                                           DecodeCase{0x7F7FFFFF, 3.402823e38, "3.402823E+38"},
                                           DecodeCase{0x58635FA8, 9.999999e14, "999999900000000"},
                                           DecodeCase{0x58635FA9, 1e15, "1E+15"},
                                           DecodeCase{0x12345678, 5.690457e-28, "5.690457E-28"},
                                           DecodeCase{0x7FC00000, 9999999999.0, "9999999999"},
                                           DecodeCase{0x7F800000, 9999999999.0, "9999999999"},
                                           DecodeCase{0xFF800000, 9999999999.0, "9999999999"},
                                           DecodeCase{0x38D1B717, 0.0001, "0.0001"},
                                           DecodeCase{0x3727C5AC, 1e-05, "1E-05"}),
                         [](const ::testing::TestParamInfo<DecodeCase>& param_info) {
                             char name[16];
                             // "bits_" plus eight hex digits plus the terminator fits in 16 chars,
                             // for example bits_3F800000.
                             std::snprintf(name, sizeof name, "bits_%08X", param_info.param.bits);
                             return std::string(name);
                         });

// A locale whose decimal separator is a comma, made in a private folder so no root is needed.
class CommaLocale : public ::testing::Test {
  protected:
    void SetUp() override {
        // The pid keeps parallel test processes from sharing one folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("tarvik-locale-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        const std::string make = "localedef -i de_DE -f UTF-8 " +
                                 (folder_ / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
        // If localedef fails, the test is skipped; TearDown still runs and only removes the
        // folder, because previous_ is still empty.
        if (std::system(make.c_str()) != 0) {
            GTEST_SKIP() << "localedef could not make de_DE.UTF-8 (Debian package locales)";
        }
        ::setenv("LOCPATH", folder_.c_str(), 1);
        // The name is copied into a string because a later setlocale call may overwrite the buffer
        // it returns.
        previous_ = std::setlocale(LC_NUMERIC, nullptr);
        ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
        // Without a comma separator the test below would prove nothing, so setup fails here
        // instead.
        ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    }
    void TearDown() override {
        if (!previous_.empty()) std::setlocale(LC_NUMERIC, previous_.c_str());
        ::unsetenv("LOCPATH");
        std::filesystem::remove_all(folder_);
    }

  private:
    std::filesystem::path folder_;
    std::string previous_;
};

TEST_F(CommaLocale, ValueTextAndDecodingDoNotFollowIt) {
    // Under this locale a locale-following formatter would print 230,5.
    EXPECT_EQ(value_text(230.5), "230.5");
    EXPECT_EQ(value_text(1e-05), "1E-05");
    EXPECT_EQ(IEEE32toDouble(0x43, 0x66, 0x80, 0x00), 230.5);
}

// The bytes come out most significant first, and each value decodes back to itself.
TEST(Encoding, SplitsTheSingleMostSignificantByteFirst) {
    struct Case {
        double value;
        std::array<std::uint8_t, 4> bytes;
    };
    for (const Case& c :
         {Case{230.5, {0x43, 0x66, 0x80, 0x00}}, Case{0.1, {0x3D, 0xCC, 0xCC, 0xCD}},
          Case{1234, {0x44, 0x9A, 0x40, 0x00}}, Case{-100, {0xC2, 0xC8, 0x00, 0x00}}}) {
        const auto bytes = DoubleToIEEE32(c.value);
        EXPECT_EQ(bytes, c.bytes) << c.value;
        EXPECT_EQ(IEEE32toDouble(bytes[0], bytes[1], bytes[2], bytes[3]), c.value);
    }
}

TEST(Encoding, AValueBeyondTheSingleRangeFails) {
    // 3.5e38 is beyond the largest single value, 3.402823E+38, on either sign.
    EXPECT_THROW(DoubleToIEEE32(3.5e38), std::overflow_error);
    EXPECT_THROW(DoubleToIEEE32(-3.5e38), std::overflow_error);
}

TEST(Decoding, ARepliesRegisterDataGivesOneValuePerRegisterPair) {
    // The ten bytes hold two floats, 230.5 and 1.0, plus the two bytes 0xAA 0xBB of a fifth
    // register.
    const std::vector<std::uint8_t> data{0x43, 0x66, 0x80, 0x00, 0x3F,
                                         0x80, 0x00, 0x00, 0xAA, 0xBB};
    // The second argument counts registers: 4 registers make 2 values.
    EXPECT_EQ(decode_register_values(data, 4), (std::vector<double>{230.5, 1.0}));
    EXPECT_EQ(decode_register_values(data, 5), (std::vector<double>{230.5, 1.0}))
        << "an odd register carries no value";
    EXPECT_EQ(decode_register_values(data, 2), (std::vector<double>{230.5}));
    // Three bytes are less than one register pair, so even a count of 2 gives nothing.
    EXPECT_TRUE(decode_register_values(std::span(data).first(3), 2).empty())
        << "never past the data";
}

}  // namespace
}  // namespace tarvik::modbus
