/*
 * Lays out the mapping page in Frame3 as rows, each with a check box, a caption and a parameter
 * selector, followed by the READ and WRITE buttons. Ten rows go in each column, and rows after the
 * tenth go in the right column. Binding lays out the page first and then wires each row's check
 * box and both buttons to their handlers. Entering the page resets the user assignable register
 * state before connecting ahead.
 */
#include "assignable/mapping_page.h"

#include <string>

#include "assignable/mapping_requests.h"
#include "assignable/mapping_row_captions.h"
#include "assignable/mapping_rows.h"
#include "assignable/mapping_texts.h"
#include "assignable/parameter_catalogue.h"
#include "transport/meter_connection.h"
#include "window/main_window.h"

namespace tarvik {

namespace {

constexpr int rows_per_column = 10;
constexpr double first_row_top = 480;
constexpr double row_pitch = 600;

// Where the controls of a column of rows stand inside Frame3, in twips.
struct ColumnPlaces {
    double check_left;
    double caption_left;
    double caption_width;
    double selector_left;
    double selector_width;
};
constexpr ColumnPlaces left_column{840, 1200, 1815, 3120, 3495};
constexpr ColumnPlaces right_column{7200, 7560, 1935, 9600, 3855};

void design_row(MainWindow& w, int row) {
    const ColumnPlaces& column = row <= rows_per_column ? left_column : right_column;
    // The top position restarts for each column. Row 13 is in the right column with top 480 + 600
    // × 2 = 1680.
    const double top = first_row_top + row_pitch * ((row - 1) % rows_per_column);
    // Row 1's check box is 240 twips high, and every other row's is 255.
    row_check_box(w, row).set_rect({column.check_left, top, 255, row == 1 ? 240.0 : 255.0});
    Label& caption = row_caption(w, row);
    caption.set_caption(std::string(mapping_row_caption(row)));
    caption.set_rect({column.caption_left, top, column.caption_width, 375});
    ComboBox& selector = row_selector(w, row);
    selector.set_rect({column.selector_left, top, column.selector_width, 360});
    // Every selector starts out showing the select-parameter text and is disabled.
    selector.set_text(select_parameter);
    selector.set_enabled(false);
}

void design_mapping_page(MainWindow& w) {
    w.Frame3.set_rect({2200, 960, 13575, 7455});
    for (int row = 1; row <= mapping_row_count; ++row) design_row(w, row);
    w.read.set_caption("READ");
    w.read.set_rect({5160, 6600, 1215, 495});
    w.write.set_caption("WRITE");
    w.write.set_rect({7320, 6600, 1215, 495});
}

}  // namespace

void enter_mapping_page(MainWindow& w) {
    reset_user_assignable_register(w);
    connect_ahead(w);
}

void bind_mapping_events(MainWindow& w) {
    design_mapping_page(w);
    for (int row = 1; row <= mapping_row_count; ++row) {
        // The row is captured by value, so each check box reports its own row to check_click.
        row_check_box(w, row).on_click = [&w, row] { check_click(w, row); };
    }
    w.read.on_click = [&w] { read_Click(w); };
    w.write.on_click = [&w] { write_Click(w); };
}

}  // namespace tarvik
