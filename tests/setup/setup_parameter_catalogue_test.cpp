/*
 * Checks the setup parameter catalogue: 84 entries in index order, chosen entries by name and
 * register, full coverage of the register map by two registers per entry, index lookups from
 * numbers and text, and the selector's list of names.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "setup/setup_parameter_catalogue.h"

namespace tarvik {
namespace {

struct Expected {
    int index;
    std::string name;
    int address;
};

TEST(SetupParameterCatalogue, HandPickedEntriesHaveTheirNamesAndAddresses) {
    const std::vector<Expected> cases{
        {0, "Demand Period", 0x0002},
        {2, "System Voltage", 0x0006},
        {6, "Reset Parameters", 0x000E},
        {7, "RS485 Set-Up Code", 0x0012},
        {9, "Pulse Divisor", 0x0016},
        {10, "PT Primary", 0x0020},
        {29, "Password", 0x0046},
        {32, "30 mA Noise Current", 0x004E},
        {34, "TOU Data & Energy Type", 0x0052},
        {35, "Serial Number", 0x0060},
        {61, "Phase No. for Har.", 0x0094},
        {74, "Contrast", 0x00AE},
        {75, "Red Color for L1", 0x00CA},
        {83, "Blue Color for L3", 0x00DA},
    };
    const auto& catalogue = setup_parameter_catalogue();
    // Exactly 84 entries, indices 0 to 83, each at its own position.
    ASSERT_EQ(catalogue.size(), 84u);
    for (const Expected& expected : cases) {
        SCOPED_TRACE(expected.name);
        const SetupParameter& entry = catalogue[static_cast<std::size_t>(expected.index)];
        EXPECT_EQ(entry.index, expected.index);
        EXPECT_EQ(entry.name, expected.name);
        EXPECT_EQ(entry.address, expected.address);
        EXPECT_EQ(setup_parameter_address(expected.index), expected.address);
    }
    // The password is index 29, which the pages use with register 0x0046.
    EXPECT_EQ(password_parameter_index, 29);
}

TEST(SetupParameterCatalogue, EntriesFillEveryRegisterUpTo0x00DBButTheUnusedRanges) {
    // Registers 0 to 0xDB are 220; these six ranges take out 52, leaving 168, which is 84 entries
    // of two registers.
    const std::vector<std::pair<int, int>> unused{{0x00, 0x01}, {0x10, 0x11}, {0x18, 0x1F},
                                                  {0x4C, 0x4D}, {0x54, 0x5F}, {0xB0, 0xC9}};
    std::set<int> expected;
    for (int reg = 0; reg <= 0xDB; ++reg) expected.insert(reg);
    for (const auto& [first, last] : unused) {
        for (int reg = first; reg <= last; ++reg) expected.erase(reg);
    }

    // A multiset, so two entries sharing a register would show as a duplicate and fail the
    // comparison.
    std::multiset<int> covered;
    for (const SetupParameter& entry : setup_parameter_catalogue()) {
        covered.insert(entry.address);
        covered.insert(entry.address + 1);
    }
    EXPECT_EQ(covered, std::multiset<int>(expected.begin(), expected.end()));
}

TEST(SetupParameterCatalogue, LookupFromIndexTextMatchesOnlyWholeIndicesInRange) {
    EXPECT_EQ(setup_parameter_address_from_text("29"), 0x46);
    EXPECT_EQ(setup_parameter_address_from_text("0"), 0x02);
    EXPECT_EQ(setup_parameter_address_from_text("83"), 0xDA);
    // Out of range, negative, empty, a name, trailing characters and a number too large for int
    // all give no address.
    for (const char* text : {"84", "-1", "", "Password", "2x", "99999999999"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(setup_parameter_address_from_text(text), std::nullopt);
    }
    EXPECT_EQ(setup_parameter_address(84), std::nullopt);
    EXPECT_EQ(setup_parameter_address(-1), std::nullopt);
}

TEST(SetupParameterCatalogue, SelectorListsTheNamesInIndexOrder) {
    // The selector's texts are the catalogue's names in index order, so a Combo1 list index is a
    // catalogue index.
    const std::vector<std::string> texts = setup_selector_texts();
    ASSERT_EQ(texts.size(), 84u);
    EXPECT_EQ(texts[0], "Demand Period");
    EXPECT_EQ(texts[29], "Password");
    EXPECT_EQ(texts[34], "TOU Data & Energy Type");
    EXPECT_EQ(texts[83], "Blue Color for L3");
}

}  // namespace
}  // namespace tarvik
