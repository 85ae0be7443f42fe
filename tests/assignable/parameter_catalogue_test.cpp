/*
 * Checks the parameter catalogue behind the selectors against tab 7's table and against fixed
 * texts. parameter_offsets must match user_assigned_register_table's offsets entry by entry. The
 * offsets are the 470 even registers from 0 to 0x03AA less twenty, which leaves 450.
 * selector_texts holds one shared list of 450 texts, each ending in its offset, and
 * selector_overrides holds per-row exceptions keyed by entry.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assignable/parameter_catalogue.h"
#include "tables/user_assigned_register_table.h"

namespace tarvik {
namespace {

// Upper-case and zero-padded to four digits, as the texts print offsets: 0x74 gives "0074".
std::string hex4(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(ParameterCatalogue, ListsTab7sRegistersInTab7sOrder) {
    const auto& tab7 = user_assigned_register_table();
    const auto& offsets = parameter_offsets();
    ASSERT_EQ(tab7.size(), offsets.size());
    for (std::size_t k = 0; k < offsets.size(); ++k) {
        EXPECT_EQ(offsets[k], tab7[k].offset) << "entry " << k;
    }
}

TEST(ParameterCatalogue, OffsetsAreEveryEvenRegisterUpTo0x03AAButTheUnassignableOnes) {
    // These twenty offsets are never assignable. Dropping them from the 470 even offsets leaves
    // the 450 catalogue entries.
    const std::set<int> unassignable{0x0052, 0x005C, 0x005E, 0x0060, 0x0062, 0x0080, 0x0082,
                                     0x0088, 0x008A, 0x009A, 0x009C, 0x009E, 0x00A0, 0x00DE,
                                     0x0238, 0x023A, 0x023C, 0x023E, 0x0240, 0x0242};
    std::vector<int> expected;
    for (int offset = 0; offset <= 0x03AA; offset += 2) {
        if (!unassignable.contains(offset)) expected.push_back(offset);
    }
    const auto& offsets = parameter_offsets();
    EXPECT_EQ(std::vector<int>(offsets.begin(), offsets.end()), expected);
}

TEST(ParameterCatalogue, EveryTextEndsInItsOffsetAfterADash) {
    // Entries 53, 54, 57 and 58 have no blank before the dash, as in "VArh Imp- 0x0076".
    const std::set<int> no_blank_before_dash{53, 54, 57, 58};
    const auto& tab7 = user_assigned_register_table();
    const std::vector<std::string>& texts = *selector_texts();
    ASSERT_EQ(texts.size(), 450u);
    for (std::size_t k = 0; k < texts.size(); ++k) {
        SCOPED_TRACE(texts[k]);
        const std::string tail = "- 0x" + hex4(tab7[k].offset);
        ASSERT_TRUE(ends_with(texts[k], tail));
        // The character just before "- 0x" plus the offset must be a blank for every entry except
        // the four listed.
        const bool blank = texts[k][texts[k].size() - tail.size() - 1] == ' ';
        EXPECT_EQ(blank, !no_blank_before_dash.contains(static_cast<int>(k)));
    }
}

TEST(ParameterCatalogue, TextsAsTheSelectorsShowThem) {
    const std::map<int, std::string> cases{
        {0, "Volts 1 - 0x0000"},
        {3, "Current 1 - 0x0006"},
        {5, "Current 3 - 0x000A"},
        {28, "VA sum - 0x0038"},
        {36, "Wh Import - 0x0048"},
        {37, "Wh Export - 0x004A"},
        {40, "VAh - 0x0050"},
        {41, "W Demand(Import) - 0x0054"},
        {53, "No of Overflow(VArh Imp)- 0x0074"},
        {54, "VArh Imp- 0x0076"},
        {56, "VArh Exp - 0x007A"},
        {57, "No of Overflow(VAh Imp)- 0x007C"},
        {58, "VAh Imp- 0x007E"},
        {97, "System Curr. THD% - 0x00DC"},
        {98, "I neutral - 0x00E0"},
        {101, "No. Of Interrupts - 0x00E6"},
        {102, "Vrms Fund. L1 - 0x00E8"},
        {108, "VTHD% L1 - 0x00F4"},
        {109, "ITHD% L1 - 0x00F6"},
        {110, "Vrms Har. A L1 - 0x00F8"},
        {157, "ITHD% Har. F L1 - 0x0156"},
        {158, "Vrms Fund. L2 - 0x0158"},
        {181, "ITHD% Har. B L2 - 0x0186"},
        {214, "Vrms Fund. L3 - 0x01C8"},
        {269, "ITHD% Har. F L3 - 0x0236"},
        {270, "Sag1 min/hr - 0x0244"},
        {271, "Sag1 dd/mm/yy - 0x0246"},
        {288, "Sag10 min/hr - 0x0268"},
        {329, "Sag30 dd/mm/yy - 0x02BA"},
        {330, "Swell1 min/hr - 0x02BC"},
        {390, "Overcurrent1 min/hr - 0x0334"},
        {449, "Overcurrent30 dd/mm/yy - 0x03AA"},
    };
    const std::vector<std::string>& texts = *selector_texts();
    for (const auto& [index, text] : cases) {
        EXPECT_EQ(texts.at(static_cast<std::size_t>(index)), text) << "entry " << index;
    }
}

// Only row 1's selector shows entry 28 as "VA Sum" instead of the shared "VA sum".
TEST(ParameterCatalogue, OnlyRow1SpellsEntry28WithACapital) {
    EXPECT_EQ(selector_overrides(1), (std::map<int, std::string>{{28, "VA Sum - 0x0038"}}));
    for (int row = 2; row <= 20; ++row) {
        EXPECT_TRUE(selector_overrides(row).empty()) << "row " << row;
    }
}

TEST(ParameterCatalogue, TextsAreHeldOnceForAllSelectors) {
    // Two calls give the same pointer, so all selectors read one list.
    EXPECT_EQ(selector_texts().get(), selector_texts().get());
}

}  // namespace
}  // namespace tarvik
