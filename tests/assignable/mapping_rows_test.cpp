/*
 * Exercises the tick boxes and parameter selectors of tab 3's twenty rows through
 * MappingPageFixture. A tick enables the row's selector and adds two bytes to
 * w.mapping.uar_byte_count. A tick is refused with a warning while another ticked row still has no
 * choice, and the refusal clears the row. reset_user_assignable_register and entering tab 3 both
 * untick every row, clear each choice and zero the count, showing no warning.
 */
#include <gtest/gtest.h>

#include <string>

#include "mapping_page_fixture.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

using testing::ShownWarning;

const ShownWarning select_previous_first{
    "User Assignable Registers", "Select previous parameter before selecting next paramater"};

class MappingRows : public testing::MappingPageFixture {};

TEST_F(MappingRows, ATickEnablesTheRowsSelectorAndCountsTwoBytes) {
    tick(5);
    EXPECT_TRUE(selector(5).enabled());
    EXPECT_EQ(w.mapping.uar_byte_count, 2);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MappingRows, ANewRowCannotBeTickedWhileATickedRowHasNoChoice) {
    for (int row = 1; row <= 20; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        // The blocking row must differ from the row under test, so row 1 is tested with row 2 as
        // the blocker.
        const int first = row == 1 ? 2 : 1;
        reset_user_assignable_register(w);
        dialogs.shown.clear();
        tick(first);

        // Three attempts check that every refusal shows the warning again and that no attempt gets
        // through.
        for (int attempt = 0; attempt < 3; ++attempt) tick(row);

        ASSERT_EQ(dialogs.shown.size(), 3U);
        EXPECT_EQ(dialogs.shown[0], select_previous_first);
        EXPECT_EQ(check(row).value(), 0);
        EXPECT_FALSE(selector(row).enabled());
        EXPECT_EQ(selector(row).list_index(), -1);
        EXPECT_EQ(check(first).value(), 1);
        EXPECT_TRUE(selector(first).enabled());
        // Only the blocking row's two bytes are counted.
        EXPECT_EQ(w.mapping.uar_byte_count, 2);
    }
}

// Row 4 keeps choice 10 after the untick. The refused re-tick, made while row 6 has no choice, is
// what clears it back to the placeholder text.
TEST_F(MappingRows, ARefusedTickClearsTheChoiceItsRowKept) {
    tick_and_choose({{4, 10}});
    untick(4);
    tick(6);
    tick(4);
    EXPECT_EQ(check(4).value(), 0);
    EXPECT_EQ(selector(4).list_index(), -1);
    EXPECT_EQ(selector(4).text(), "Select Parameter");
    EXPECT_EQ(w.mapping.uar_byte_count, 2);
}

TEST_F(MappingRows, AnUntickIsNeverRefused) {
    tick(7);
    untick(7);
    EXPECT_FALSE(selector(7).enabled());
    EXPECT_EQ(w.mapping.uar_byte_count, 0);

    // Unticking row 1 while row 2 still waits for a choice is allowed, and the count drops from 4
    // to 2.
    tick_and_choose({{1, 3}});
    tick(2);
    untick(1);
    EXPECT_FALSE(selector(1).enabled());
    EXPECT_EQ(w.mapping.uar_byte_count, 2);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MappingRows, ARowTickedAgainKeepsItsChoiceAndTheNextRowCanFollow) {
    tick_and_choose({{1, 3}});
    untick(1);
    EXPECT_EQ(selector(1).list_index(), 3) << "an untick keeps the choice";
    tick(1);
    EXPECT_TRUE(selector(1).enabled());
    EXPECT_EQ(selector(1).list_index(), 3);
    tick(2);
    EXPECT_EQ(check(2).value(), 1);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MappingRows, TwentyRowsCountFortyBytesAndAResetUnticksThemAll) {
    // Each row is ticked and given a choice before the next one, so no tick is refused; 20 rows of
    // 2 bytes give 40.
    for (int row = 1; row <= 20; ++row) tick_and_choose({{row, row}});
    EXPECT_EQ(w.mapping.uar_byte_count, 40);

    reset_user_assignable_register(w);

    EXPECT_EQ(w.mapping.uar_byte_count, 0);
    EXPECT_TRUE(ticked_rows().empty());
    for (int row = 1; row <= 20; ++row) {
        EXPECT_FALSE(selector(row).enabled()) << "row " << row;
        EXPECT_EQ(selector(row).list_index(), -1) << "row " << row;
        EXPECT_EQ(selector(row).text(), "Select Parameter") << "row " << row;
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MappingRows, AResetShowsNoWarningEvenWithATickedRowWithoutChoice) {
    tick_and_choose({{3, 1}});
    tick(7);
    reset_user_assignable_register(w);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(w.mapping.uar_byte_count, 0);
}

// check_parameter_selected is false only while some enabled selector has no choice. Unticking row
// 9 disables its selector, so the check passes again.
TEST_F(MappingRows, OnlyAnEnabledSelectorWithoutChoiceFailsTheTest) {
    EXPECT_TRUE(check_parameter_selected(w));
    tick_and_choose({{2, 5}});
    EXPECT_TRUE(check_parameter_selected(w));
    tick(9);
    EXPECT_FALSE(check_parameter_selected(w));
    untick(9);
    EXPECT_TRUE(check_parameter_selected(w));
}

TEST_F(MappingRows, EnteringTab3ResetsThePage) {
    tick_and_choose({{1, 3}, {2, 4}});
    w.SSTab1.set_tab(tab_read_write_4x);
    EXPECT_EQ(check(1).value(), 1) << "leaving tab 3 changes nothing on the page";

    w.SSTab1.set_tab(tab_user_assignable_mapping);

    EXPECT_TRUE(ticked_rows().empty());
    EXPECT_EQ(selector(1).list_index(), -1);
    EXPECT_EQ(w.mapping.uar_byte_count, 0);
}

}  // namespace
}  // namespace tarvik
