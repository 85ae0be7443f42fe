#include "assignable/selector_lists.h"

#include "assignable/mapping_rows.h"
#include "assignable/parameter_catalogue.h"
#include "window/main_window.h"

namespace tarvik {

namespace {

// Every row's selector shows the one shared list of catalogue texts, with its own spellings over
// it; list index k is catalogue entry k.
void fill_selectors(MainWindow& w, int first_row, int last_row) {
    for (int row = first_row; row <= last_row; ++row) {
        row_selector(w, row).set_items(selector_texts(), selector_overrides(row));
    }
}

}  // namespace

void load_user_assignable_register(MainWindow& w) {
    fill_selectors(w, 1, 5);
}

void load_user_assignable_register1(MainWindow& w) {
    fill_selectors(w, 6, 10);
}

void load_user_assignable_register2(MainWindow& w) {
    fill_selectors(w, 11, 15);
}

void load_user_assignable_register3(MainWindow& w) {
    fill_selectors(w, 16, 20);
}

}  // namespace tarvik
