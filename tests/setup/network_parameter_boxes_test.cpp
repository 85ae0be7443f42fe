/*
 * Checks how the network parameter boxes on the search devices page handle input. Typed digits
 * that push a box past its range are cut back, with one warning per digit dropped. Pasted text is
 * trimmed to a number in range or cleared. Keys other than digits and backspace are refused with a
 * prompt. Emptying a box stays silent.
 */
#include <gtest/gtest.h>

#include "setup/setup_pages_fixture.h"
#include "window/main_window.h"

namespace tarvik {
namespace {

// The last IP octet has a narrower range than the other octets, so its boxes warn with their own
// text.
const std::string octet_range = "enter value in range of (0 to 255) only";
const std::string last_octet_range = "enter value in range of (1 to 254) only";
const std::string port_range = "enter value in range of (0 to 65535) only";
const std::string numeric_only = "enter value in numeric only (0 to 9)";

class NetworkParameterBoxes : public testing::SetupPagesFixture {
  protected:
    // Selecting the tab in the constructor puts every test on the page these boxes belong to
    // before its body runs.
    NetworkParameterBoxes() { select_tab(tab_search_devices); }
};

// Typing a digit too many drops the last digit, one message per digit dropped.
TEST_F(NetworkParameterBoxes, AnEntryOutOfRangeLosesDigitsUntilItFits) {
    struct Case {
        const char* name;
        // A reference, so each case acts on the window's own box and not on a copy.
        TextBox& box;
        std::string typed;
        std::string left;
        std::vector<std::string> messages;
    };
    // For example, 256 in an octet: 25 still fits 0 to 255, the 6 makes 256, so one warning and 25
    // is left. The 0 in the last IP octet stays in the box, yet still warns.
    for (const Case& c :
         {Case{"256 in an octet", w.subnet_mask_byte_2, "256", "25", {octet_range}},
          Case{"0 in the last IP octet", w.ip_address_byte_4, "0", "0", {last_octet_range}},
          Case{"255 in the last IP octet", w.ip_address_byte_4, "255", "25", {last_octet_range}},
          Case{"254 in the last IP octet", w.ip_address_byte_4, "254", "254", {}},
          Case{"65536 as port", w.server_port, "65536", "6553", {port_range}},
          Case{"65535 as port", w.server_port, "65535", "65535", {}}}) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so warning_texts() reports only what this case typed.
        dialogs.shown.clear();
        c.box.set_text("");
        type(c.box, c.typed);
        EXPECT_EQ(c.box.text(), c.left);
        EXPECT_EQ(warning_texts(), c.messages);
    }
}

TEST_F(NetworkParameterBoxes, PastedTextEndsAsANumberInRangeOrEmpty) {
    w.default_gateway_byte_1.set_text("99999");
    EXPECT_EQ(w.default_gateway_byte_1.text(), "99");
    // 99999 is cut to 9999, 999 and then 99, which fits: three warnings for three digits dropped.
    EXPECT_EQ(warning_texts(), std::vector<std::string>(3, octet_range));
    dialogs.shown.clear();
    // 1.5 is no number, so it is cleared with one numeric-only warning rather than trimmed.
    w.default_gateway_byte_1.set_text("1.5");
    EXPECT_EQ(w.default_gateway_byte_1.text(), "");
    EXPECT_EQ(warning_texts(), std::vector<std::string>{numeric_only});
}

TEST_F(NetworkParameterBoxes, OnlyDigitsAndBackspaceCanBeTyped) {
    // A dot, minus, space, a letter and several control codes are refused. Only 8, below, gets
    // through.
    for (const int refused : {int{'.'}, int{'-'}, int{' '}, int{'a'}, 13, 27, 3, 22, 24}) {
        SCOPED_TRACE(refused);
        dialogs.shown.clear();
        w.transaction.set_text("");
        // A refused key returns 0. The prompt appears both in the transaction box and as one
        // warning dialog, although the key went to server_port.
        EXPECT_EQ(w.server_port.key_press(refused), 0);
        EXPECT_EQ(w.transaction.text(), numeric_only);
        EXPECT_EQ(dialogs.shown,
                  (std::vector<testing::ShownWarning>{{"Network Parameters", numeric_only}}));
    }
    dialogs.shown.clear();
    // Accepted keys come back unchanged.
    EXPECT_EQ(w.ip_address_byte_1.key_press(8), 8);
    EXPECT_EQ(w.ip_address_byte_1.key_press('4'), '4');
    EXPECT_EQ(w.transaction.text(), "") << "a digit clears the prompt";
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(NetworkParameterBoxes, EmptyingABoxShowsNothing) {
    w.ip_address_byte_4.set_text("7");
    w.ip_address_byte_4.set_text("");
    // Command7 is clicked too, so even that action with the box left empty yields no dialog.
    w.Command7.click();
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace tarvik
