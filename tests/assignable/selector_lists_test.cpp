/*
 * Checks what the window sets up at start-up, before any tab change. Every row selector lists the
 * 450 catalogue texts in order, starts disabled with no choice and "Select Parameter" shown, and
 * has its tick box cleared. All twenty selectors share one text list, and only row 1 carries an
 * override, its capitalised entry 28.
 */
#include <gtest/gtest.h>

#include <string>

#include "assignable/mapping_rows.h"
#include "support/window_fixture.h"

namespace tarvik {
namespace {

using SelectorLists = testing::WindowFixture;

TEST_F(SelectorLists, EverySelectorListsTheCatalogueInCatalogueOrder) {
    for (int row = 1; row <= 20; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        const ComboBox& selector = row_selector(w, row);
        ASSERT_EQ(selector.item_count(), 450);
        EXPECT_EQ(selector.item(0), "Volts 1 - 0x0000");
        EXPECT_EQ(selector.item(3), "Current 1 - 0x0006");
        // Entry 28 is the one text where row 1 differs from the other rows.
        EXPECT_EQ(selector.item(28), row == 1 ? "VA Sum - 0x0038" : "VA sum - 0x0038");
        EXPECT_EQ(selector.item(36), "Wh Import - 0x0048");
        EXPECT_EQ(selector.item(54), "VArh Imp- 0x0076");
        EXPECT_EQ(selector.item(449), "Overcurrent30 dd/mm/yy - 0x03AA");
    }
}

TEST_F(SelectorLists, AfterStartUpEverySelectorIsDisabledWithoutAChoice) {
    for (int row = 1; row <= 20; ++row) {
        const ComboBox& selector = row_selector(w, row);
        EXPECT_FALSE(selector.enabled()) << "row " << row;
        EXPECT_EQ(selector.list_index(), -1) << "row " << row;
        EXPECT_EQ(selector.text(), "Select Parameter") << "row " << row;
        EXPECT_EQ(row_check_box(w, row).value(), 0) << "row " << row;
    }
}

TEST_F(SelectorLists, TheTwentySelectorsHoldTheirTextsOnce) {
    // Every row's shared_items must equal row 1's, and rows 2 to 20 must have empty override maps,
    // so they show the shared list unchanged.
    const SharedSelectorTexts& shared = row_selector(w, 1).shared_items();
    for (int row = 2; row <= 20; ++row) {
        EXPECT_EQ(row_selector(w, row).shared_items(), shared) << "row " << row;
        EXPECT_TRUE(row_selector(w, row).item_overrides().empty()) << "row " << row;
    }
    EXPECT_EQ(row_selector(w, 1).item_overrides().size(), 1U);
}

TEST_F(SelectorLists, RowsAreCaptionedWithTheirFirstValueRegister) {
    // Label16, Label18, Label34 and Label35 caption rows 1, 3, 19 and 20; rows 3 and 19 have the
    // odd spacing.
    EXPECT_EQ(w.Label16.caption(), "Register 1- 0x2200");
    EXPECT_EQ(w.Label18.caption(), "Register 3 0x2204");
    EXPECT_EQ(w.Label34.caption(), "Register19- 0x2224");
    EXPECT_EQ(w.Label35.caption(), "Register 20- 0x2226");
    EXPECT_EQ(w.read.caption(), "READ");
    EXPECT_EQ(w.write.caption(), "WRITE");
}

}  // namespace
}  // namespace tarvik
