/*
 * Ties row numbers 1 to 20 to their check box, selector and caption through tables of member
 * pointers, and keeps uar_byte_count in step with the ticks, two bytes for each ticked row.
 * check_click refuses a new tick while any enabled selector has no choice. It uses
 * uar_check_reverting so that the untick it makes itself does not take off two bytes the tick
 * never added. reset_user_assignable_register unticks and empties every row.
 */
#include "assignable/mapping_rows.h"

#include <array>
#include <cstddef>

#include "assignable/mapping_texts.h"
#include "assignable/parameter_catalogue.h"
#include "window/main_window.h"

namespace tarvik {

namespace {

// Entry k belongs to row k + 1, from Check1 for row 1 to Check20 for row 20.
constexpr std::array<CheckBox MainWindow::*, mapping_row_count> check_boxes{
    &MainWindow::Check1,  &MainWindow::Check2,  &MainWindow::Check3,  &MainWindow::Check4,
    &MainWindow::Check5,  &MainWindow::Check6,  &MainWindow::Check7,  &MainWindow::Check8,
    &MainWindow::Check9,  &MainWindow::Check10, &MainWindow::Check11, &MainWindow::Check12,
    &MainWindow::Check13, &MainWindow::Check14, &MainWindow::Check15, &MainWindow::Check16,
    &MainWindow::Check17, &MainWindow::Check18, &MainWindow::Check19, &MainWindow::Check20,
};

// The numbering is one ahead of the row: Combo2 serves row 1 and Combo21 serves row 20.
constexpr std::array<ComboBox MainWindow::*, mapping_row_count> selectors{
    &MainWindow::Combo2,  &MainWindow::Combo3,  &MainWindow::Combo4,  &MainWindow::Combo5,
    &MainWindow::Combo6,  &MainWindow::Combo7,  &MainWindow::Combo8,  &MainWindow::Combo9,
    &MainWindow::Combo10, &MainWindow::Combo11, &MainWindow::Combo12, &MainWindow::Combo13,
    &MainWindow::Combo14, &MainWindow::Combo15, &MainWindow::Combo16, &MainWindow::Combo17,
    &MainWindow::Combo18, &MainWindow::Combo19, &MainWindow::Combo20, &MainWindow::Combo21,
};

// Label16 serves row 1 and Label35 serves row 20.
constexpr std::array<Label MainWindow::*, mapping_row_count> captions{
    &MainWindow::Label16, &MainWindow::Label17, &MainWindow::Label18, &MainWindow::Label19,
    &MainWindow::Label20, &MainWindow::Label21, &MainWindow::Label22, &MainWindow::Label23,
    &MainWindow::Label24, &MainWindow::Label25, &MainWindow::Label26, &MainWindow::Label27,
    &MainWindow::Label28, &MainWindow::Label29, &MainWindow::Label30, &MainWindow::Label31,
    &MainWindow::Label32, &MainWindow::Label33, &MainWindow::Label34, &MainWindow::Label35,
};

constexpr const char* select_previous_first =
    "Select previous parameter before selecting next paramater";

// Row 1 becomes index 0. A row outside 1 to 20 gives an index past the end, or a huge value for
// row 0, so std::array::at throws std::out_of_range.
std::size_t at(int row) {
    return static_cast<std::size_t>(row - 1);
}

// The placeholder text with list index -1 counts as no choice, which check_parameter_selected
// looks for in every enabled selector.
void clear_selector(ComboBox& selector) {
    selector.set_text(select_parameter);
    selector.set_list_index(-1);
}

}  // namespace

CheckBox& row_check_box(MainWindow& w, int row) {
    return w.*check_boxes.at(at(row));
}

ComboBox& row_selector(MainWindow& w, int row) {
    return w.*selectors.at(at(row));
}

Label& row_caption(MainWindow& w, int row) {
    return w.*captions.at(at(row));
}

void check_click(MainWindow& w, int row) {
    MappingState& mapping = w.mapping;
    CheckBox& check = row_check_box(w, row);
    ComboBox& selector = row_selector(w, row);
    const bool ticked = check.value() != 0;
    // On a tick, this row's selector is still disabled, so only the other ticked rows decide. For
    // example, with rows 1 and 2 ticked and given parameters, a tick of row 3 enables its selector
    // and raises the count from 4 to 6.
    if (check_parameter_selected(w)) {
        selector.set_enabled(ticked);
        if (ticked) {
            mapping.uar_byte_count += 2;
        } else {
            mapping.uar_byte_count -= 2;
        }
    } else if (ticked) {
        // Refused tick: the flag is set before set_value(0) so that, if the untick runs this
        // handler again, that inner call skips the subtraction.
        w.dialogs.warning(user_assignable_caption, select_previous_first);
        mapping.uar_check_reverting = true;
        check.set_value(0);
        clear_selector(selector);
    } else if (!mapping.uar_check_reverting) {
        selector.set_enabled(false);
        mapping.uar_byte_count -= 2;
    }
    // Cleared on every path, so a revert affects only the one untick it causes.
    mapping.uar_check_reverting = false;
}

// With no selector enabled, this is true.
bool check_parameter_selected(MainWindow& w) {
    for (int row = 1; row <= mapping_row_count; ++row) {
        const ComboBox& selector = row_selector(w, row);
        if (selector.enabled() && selector.list_index() == -1) return false;
    }
    return true;
}

// The unticks go first: each one's handler disables its selector and takes off that row's two
// bytes. Only then are the choices emptied.
void reset_user_assignable_register(MainWindow& w) {
    for (int row = 1; row <= mapping_row_count; ++row) row_check_box(w, row).set_value(0);
    for (int row = 1; row <= mapping_row_count; ++row) clear_selector(row_selector(w, row));
}

}  // namespace tarvik
