/*
 * Checks modbus::exception_text against a table. Codes 01 to 05 get their Modbus name after the
 * code, and every other code gets only "Exception : " and the code as two uppercase hex digits.
 * Code 04's text ends in a space, and the comparison needs it exactly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "modbus/reply_matching.h"

namespace tarvik {
namespace {

struct TextCase {
    std::uint8_t code;
    const char* text;
};

// Lets gtest print a failing case as its code number rather than as raw bytes.
void PrintTo(const TextCase& c, std::ostream* out) {
    *out << "code " << int{c.code};
}

class ExceptionTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(ExceptionTexts, NameTheCodeAsTheFrameCarriesIt) {
    EXPECT_EQ(modbus::exception_text(GetParam().code), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ExceptionTexts,
    ::testing::Values(TextCase{0x01, "Exception : 01 Illegal Function"},
                      TextCase{0x02, "Exception : 02 Illegal Data Address"},
                      TextCase{0x03, "Exception : 03 Illegal Data Value"},
                      TextCase{0x04, "Exception : 04 Slave Device Failure "},
                      TextCase{0x05, "Exception : 05 Slave Device Busy"},
                      TextCase{0x00, "Exception : 00"}, TextCase{0x06, "Exception : 06"},
                      TextCase{0x0B, "Exception : 0B"}, TextCase{0x10, "Exception : 10"},
                      TextCase{0xA0, "Exception : A0"}, TextCase{0xFF, "Exception : FF"}),
    [](const auto& test) { return "Code" + std::to_string(int{test.param.code}); });

}  // namespace
}  // namespace tarvik
