/*
 * Checks when the simple control models run their handlers. A text box runs its handler on a real
 * change of text, and its key filter sees each key press. An option button runs its handler on
 * every set to true within its group, and a check box on a change of value. A tab control runs its
 * handler on each change of tab, passing the tab being left.
 */
#include <gtest/gtest.h>

#include "platform/check_box.h"
#include "platform/option_button.h"
#include "platform/tab_control.h"
#include "platform/text_box.h"

namespace tarvik {
namespace {

TEST(TextBox, ChangeHandlerRunsOnlyWhenTheTextChanges) {
    TextBox box;
    int changes = 0;
    box.on_change = [&] { ++changes; };
    box.set_text("10.0.0.1");
    box.set_text("10.0.0.1");
    // Going from the address to empty is also a change, so there are two runs in all.
    box.set_text("");
    EXPECT_EQ(changes, 2);
}

TEST(TextBox, HandlerSeesTheNewTextAndMayRewriteIt) {
    TextBox box;
    box.on_change = [&] {
        // A rewrite made from inside the handler is kept, so the text ends three characters long.
        if (box.text().size() > 3) box.set_text(box.text().substr(0, 3));
    };
    box.set_text("2555");
    EXPECT_EQ(box.text(), "255");
}

TEST(TextBox, KeyHandlerCanCancelOrReplaceAKey) {
    TextBox box;
    box.on_key_press = [](int& key) {
        // Setting the key to 0 cancels it; key_press returns whatever the handler left in the key.
        if (key == 'x') key = 0;
        if (key == ',') key = '.';
    };
    EXPECT_EQ(box.key_press('x'), 0);
    EXPECT_EQ(box.key_press(','), '.');
    EXPECT_EQ(box.key_press('7'), '7');
}

TEST(OptionButton, SettingTrueRunsClickEveryTimeAndClearsTheOthers) {
    OptionGroup group;
    OptionButton normal{group};
    OptionButton mapped{group};
    int clicks = 0;
    normal.on_click = [&] { ++clicks; };
    mapped.set_value(true);
    normal.set_value(true);
    // Setting true again still clicks, unlike a check box set to the value it already has.
    normal.set_value(true);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(mapped.value());
    normal.set_value(false);
    EXPECT_EQ(clicks, 2);
}

TEST(CheckBox, ClickRunsOnAChangeOfValueOnly) {
    CheckBox box;
    int clicks = 0;
    box.on_click = [&] { ++clicks; };
    box.set_value(1);
    box.set_value(1);
    box.set_value(0);
    EXPECT_EQ(clicks, 2);
}

TEST(TabControl, DesignTabIsSetSilentlyAndChangesRunClickWithThePreviousTab) {
    // The design tab 2 is set at construction and runs no on_click.
    TabControl tabs({"a", "b", "c"}, 2);
    std::vector<int> previous;
    tabs.on_click = [&](int tab) { previous.push_back(tab); };
    EXPECT_EQ(tabs.tab(), 2);
    tabs.set_tab(2);
    tabs.set_tab(0);
    tabs.set_tab(1);
    // Each entry is the tab being left: 2 on the move to 0, then 0 on the move to 1. Setting 2
    // while already on 2 records nothing.
    EXPECT_EQ(previous, (std::vector<int>{2, 0}));
    EXPECT_THROW(tabs.set_tab(3), std::out_of_range);
}

}  // namespace
}  // namespace tarvik
