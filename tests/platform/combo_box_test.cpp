/*
 * Tests the selector model: filling it from a shared read-only list with overrides for one
 * selector, choosing by list index, and the notifications it sends. Each fill raises
 * on_list_update once, and choosing an index raises on_click. A fill that fails leaves the old
 * list in place. The fixture counts every callback, so each test can check how often the view was
 * told.
 */
#include "platform/combo_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace tarvik {
namespace {

// Wraps a list into the shared const form that set_items takes, so several selectors can point at
// one list.
SharedSelectorTexts texts(SelectorTexts list) {
    return std::make_shared<const SelectorTexts>(std::move(list));
}

// A selector that counts what it tells its view and runs on_click.
class ComboBoxTest : public ::testing::Test {
  protected:
    ComboBoxTest() {
        combo.on_list_update = [this] { ++list_updates; };
        combo.on_view_update = [this] { ++view_updates; };
        combo.on_click = [this] { ++clicks; };
    }
    ComboBox combo;
    int list_updates = 0;
    int view_updates = 0;
    int clicks = 0;
};

TEST_F(ComboBoxTest, SettingTheListIndexSelectsTheItemAndRunsClick) {
    combo.set_items(texts({"Volts 1 - 0x0000", "Volts 2 - 0x0002"}));
    combo.set_list_index(1);
    EXPECT_EQ(combo.text(), "Volts 2 - 0x0002");
    // -1 clears the choice but leaves the text of the last item chosen; the click still runs,
    // which makes two.
    combo.set_list_index(-1);
    EXPECT_EQ(combo.text(), "Volts 2 - 0x0002");
    EXPECT_EQ(clicks, 2);
    EXPECT_THROW(combo.set_list_index(2), std::out_of_range);
    EXPECT_THROW(combo.set_list_index(-2), std::out_of_range);
}

TEST_F(ComboBoxTest, AFillOf450TextsTellsTheViewOnce) {
    SelectorTexts list;
    for (int k = 0; k < 450; ++k) list.push_back("entry " + std::to_string(k));
    combo.set_items(texts(std::move(list)));
    EXPECT_EQ(list_updates, 1);
    // There is no per-entry view update: the whole fill is a single list update, however many
    // entries it has.
    EXPECT_EQ(view_updates, 0);
    EXPECT_EQ(combo.item_count(), 450);
    EXPECT_EQ(combo.item(449), "entry 449");
}

TEST_F(ComboBoxTest, NewTextsOfTheSameCountAreANewListForTheView) {
    combo.set_items(texts({"Sag1 min/hr", "Sag1 dd/mm/yy"}));
    combo.set_items(texts({"Swell1 min/hr", "Swell1 dd/mm/yy"}));
    EXPECT_EQ(list_updates, 2);
    EXPECT_EQ(combo.item(0), "Swell1 min/hr");
}

TEST_F(ComboBoxTest, AnOverrideShowsOnlyInItsOwnSelector) {
    const SharedSelectorTexts shared = texts({"VA Avg - 0x0036", "VA sum - 0x0038"});
    ComboBox other;
    // The override replaces entry 1 for this selector only. The shared list is untouched, so other
    // still reads the original and both still point at the same list.
    combo.set_items(shared, {{1, "VA Sum - 0x0038"}});
    other.set_items(shared);
    EXPECT_EQ(combo.item(1), "VA Sum - 0x0038");
    EXPECT_EQ(other.item(1), "VA sum - 0x0038");
    EXPECT_EQ(combo.item(0), "VA Avg - 0x0036");
    EXPECT_EQ(combo.shared_items(), other.shared_items());
    combo.set_list_index(1);
    EXPECT_EQ(combo.text(), "VA Sum - 0x0038");
}

TEST_F(ComboBoxTest, ARefillDropsTheSelectionButKeepsTheTextWithoutAClick) {
    combo.set_text("   SELECT PARAMETER");
    combo.set_items(texts({"a", "b", "c"}));
    EXPECT_EQ(combo.text(), "   SELECT PARAMETER");
    combo.set_list_index(2);
    // Refilling with one entry drops index 2 to -1, while the text stays "c"; the fill itself
    // raises no click.
    combo.set_items(texts({"d"}));
    EXPECT_EQ(combo.list_index(), -1);
    EXPECT_EQ(combo.text(), "c");
    EXPECT_EQ(clicks, 1);
}

TEST_F(ComboBoxTest, AFillThatCannotBeShownChangesNothing) {
    combo.set_items(texts({"a", "b"}));
    // Override indices must fall inside the new list: 1 is past the end of a one-entry list and -1
    // is before its start.
    EXPECT_THROW(combo.set_items(texts({"x"}), {{1, "y"}}), std::out_of_range);
    EXPECT_THROW(combo.set_items(texts({"x"}), {{-1, "y"}}), std::out_of_range);
    EXPECT_THROW(combo.set_items(nullptr), std::invalid_argument);
    EXPECT_EQ(combo.item_count(), 2);
    EXPECT_EQ(list_updates, 1);
    EXPECT_THROW((void)combo.item(2), std::out_of_range);
}

}  // namespace
}  // namespace tarvik
