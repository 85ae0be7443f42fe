#pragma once

namespace tarvik {

struct MainWindow;
class CheckBox;
class ComboBox;
class Label;

// The controls of row `row` (1 to 20) of tab 3.
CheckBox& row_check_box(MainWindow& w, int row);
ComboBox& row_selector(MainWindow& w, int row);
Label& row_caption(MainWindow& w, int row);

// Click handler of row `row`'s check box. A tick enables the row's selector, an untick disables
// it, and uar_byte_count follows the ticks; a tick while an enabled selector has no choice is
// refused with a warning, so the rows are given their parameters one at a time.
void check_click(MainWindow& w, int row);

// True when no enabled selector is without a choice.
bool check_parameter_selected(MainWindow& w);

// Unticks every row (each untick runs its Click handler) and empties every selector.
void reset_user_assignable_register(MainWindow& w);

}  // namespace tarvik
