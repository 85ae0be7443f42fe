/*
 * Holds the fixed table of the 84 setup parameters (index, name and register address) and looks up
 * an address by index or by the index written as decimal text. Compile-time checks make sure that
 * each entry's index equals its position, that every address is even and that the addresses
 * strictly rise. setup_selector_texts copies the names in index order, so a selector list index
 * maps straight back through setup_parameter_address. The text lookup parses with from_chars and
 * then hands over to the index lookup, so both reject the same out-of-range indexes.
 */
#include "setup/setup_parameter_catalogue.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace tarvik {

namespace {

// The addresses follow no rule; the gaps between them are registers the meter keeps to itself.
constexpr std::array<SetupParameter, setup_parameter_count> catalogue{{
    {0, "Demand Period", 0x02},
    {1, "Energy Resolution", 0x04},
    {2, "System Voltage", 0x06},
    {3, "System Current", 0x08},
    {4, "System Type", 0x0A},
    {5, "Pulse Width", 0x0C},
    {6, "Reset Parameters", 0x0E},
    {7, "RS485 Set-Up Code", 0x12},
    {8, "Node Address", 0x14},
    {9, "Pulse Divisor", 0x16},
    {10, "PT Primary", 0x20},
    {11, "CT Primary", 0x22},
    {12, "System Power", 0x24},
    {13, "Energy Digit Reset Count", 0x26},
    {14, "Register/Word Order", 0x28},
    {15, "CT Secondary", 0x2A},
    {16, "PT Secondary", 0x2C},
    {17, "Relay1 Output Select", 0x2E},
    {18, "Pulse/Limit 1 Parameter Select", 0x30},
    {19, "Limit1 Trip point", 0x32},
    {20, "Hysteresis (Limit1)", 0x34},
    {21, "Limit1 delay (On)", 0x36},
    {22, "Limit1 delay (Off)", 0x38},
    {23, "Relay 2 output Select", 0x3A},
    {24, "Pulse/Limit 2 Parameter select", 0x3C},
    {25, "Limit2 Trip point", 0x3E},
    {26, "Hysteresis (Limit2)", 0x40},
    {27, "Limit2 delay (On)", 0x42},
    {28, "Limit2 delay (Off)", 0x44},
    {29, "Password", 0x46},
    {30, "Limit1 Configuration select", 0x48},
    {31, "Limit2 Configuration select", 0x4A},
    {32, "30 mA Noise Current", 0x4E},
    {33, "Energy Update Rate", 0x50},
    {34, "TOU Data & Energy Type", 0x52},
    {35, "Serial Number", 0x60},
    {36, "Model No.", 0x62},
    {37, "Modbus Version No.", 0x64},
    {38, "Display Version No.", 0x66},
    {39, "Weekend", 0x68},
    {40, "Holiday No.", 0x6A},
    {41, "Holiday Date", 0x6C},
    {42, "Holiday Month", 0x6E},
    {43, "Alternate Day No.", 0x70},
    {44, "Alternate Day Date", 0x72},
    {45, "Alternate Day Month", 0x74},
    {46, "Profile 1", 0x76},
    {47, "Profile 2", 0x78},
    {48, "Profile 3", 0x7A},
    {49, "Profile 4", 0x7C},
    {50, "Season No.", 0x7E},
    {51, "Season Start Date", 0x80},
    {52, "Season Start Month", 0x82},
    {53, "Day Type No.", 0x84},
    {54, "Time Zone No.", 0x86},
    {55, "Time Zone Minute", 0x88},
    {56, "Time Zone Hour", 0x8A},
    {57, "Time Zone Profile", 0x8C},
    {58, "Sag Threshold Set", 0x8E},
    {59, "Swell Threshold Set", 0x90},
    {60, "Overcurrent Threshold", 0x92},
    {61, "Phase No. for Har.", 0x94},
    {62, "Har. A", 0x96},
    {63, "Har. B", 0x98},
    {64, "Har. C", 0x9A},
    {65, "Har. D", 0x9C},
    {66, "Har. E", 0x9E},
    {67, "Har. F", 0xA0},
    {68, "RTC Minute", 0xA2},
    {69, "RTC Hour", 0xA4},
    {70, "RTC Date", 0xA6},
    {71, "RTC Month", 0xA8},
    {72, "RTC Year", 0xAA},
    {73, "Brightness", 0xAC},
    {74, "Contrast", 0xAE},
    {75, "Red Color for L1", 0xCA},
    {76, "Green Color for L1", 0xCC},
    {77, "Blue Color for L1", 0xCE},
    {78, "Red Color for L2", 0xD0},
    {79, "Green Color for L2", 0xD2},
    {80, "Blue Color for L2", 0xD4},
    {81, "Red Color for L3", 0xD6},
    {82, "Green Color for L3", 0xD8},
    {83, "Blue Color for L3", 0xDA},
}};

// Each parameter has a register pair of its own: the addresses are even and, in this table,
// rise with the index.
constexpr bool well_formed() {
    // Runs once, during compilation, over every entry.
    for (int i = 0; i < setup_parameter_count; ++i) {
        const SetupParameter& entry = catalogue[static_cast<std::size_t>(i)];
        // The index must equal the position because setup_parameter_address reaches an entry by
        // its position, while the selector lists entries by their index.
        if (entry.index != i || entry.address % 2 != 0) return false;
        // Strictly rising even addresses differ by at least 2, so no two parameters can share a
        // register pair. Node Address 0x14 after RS485 Set-Up Code 0x12 passes; a repeated 0x12
        // would fail.
        if (i > 0 && entry.address <= catalogue[static_cast<std::size_t>(i - 1)].address) {
            return false;
        }
    }
    return true;
}
// A malformed edit to the table stops the build instead of sending a request to the wrong register
// at run time.
static_assert(well_formed());
// Ties password_parameter_index to the Password row, so reordering the table cannot quietly move
// that index onto another parameter.
static_assert(catalogue[password_parameter_index].name == "Password");

}  // namespace

// Returns the table itself by reference; it has static storage, so a caller may keep the
// reference.
const std::array<SetupParameter, setup_parameter_count>& setup_parameter_catalogue() {
    return catalogue;
}

std::optional<std::uint8_t> setup_parameter_address(int index) {
    // The bounds check comes first, so -1 or 84 gives nullopt instead of reading past the array;
    // index 29 gives 0x46.
    if (index < 0 || index >= setup_parameter_count) return std::nullopt;
    return catalogue[static_cast<std::size_t>(index)].address;
}

std::optional<std::uint8_t> setup_parameter_address_from_text(std::string_view parameter_4x) {
    int index = 0;
    const char* const end = parameter_4x.data() + parameter_4x.size();
    // For an int, from_chars accepts a leading minus but no plus sign and no whitespace; a parsed
    // negative number then fails the range check in setup_parameter_address.
    const auto [stop, error] = std::from_chars(parameter_4x.data(), end, index);
    // Requiring stop == end rejects trailing text, so "29x" gives nullopt. Text with no digits
    // reports invalid_argument, and a number too large for an int reports result_out_of_range.
    if (error != std::errc{} || stop != end) return std::nullopt;
    return setup_parameter_address(index);
}

// Copies each name into an owned string in catalogue order, so position k of the result is
// parameter k.
std::vector<std::string> setup_selector_texts() {
    std::vector<std::string> texts;
    texts.reserve(catalogue.size());
    std::ranges::transform(catalogue, std::back_inserter(texts),
                           [](const SetupParameter& entry) { return std::string(entry.name); });
    return texts;
}

}  // namespace tarvik
