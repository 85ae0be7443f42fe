/*
 * Hooks the measurement tables and tab 0's value box of a MainWindow so that any value shown
 * wrongly is reported through invariant_broken, and later checks saved .xls logs against the same
 * expectations. The constructor maps each table label to the register numbers beside it and wraps
 * each table's cell-update handler, so every value written afterwards goes through check_cell.
 * Values written while excused_ returns true are only remembered by label and text.
 * check_saved_logs accepts those remembered values, as well as any value matching a register under
 * the row's label.
 */
#include "fuzz/value_invariants.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "fuzz/fuzz_meter.h"
#include "fuzz/saved_log.h"
#include "fuzz/window_invariants.h"
#include "setup/setup_parameter_catalogue.h"
#include "tables/measurement_tabs.h"
#include "window/main_window.h"

namespace tarvik::fuzzing {

namespace {

// The five tables whose value cells are watched.
constexpr std::array<int, 5> measurement_tabs{tab_read_only_3x, tab_sag_swell, tab_tod_summary,
                                              tab_tod_zonewise, tab_user_assigned_register};
// Each column group of a table: register number, label, value and a gap.
constexpr int group_columns = 4;
// Within a group the register number sits at offset 0, the label at 1 and the value at 2, so
// values fall in columns 2, 6, 10 and so on.
constexpr int value_in_group = 2;
// Tab 7 shows this beside a parameter no user assignable register carries.
constexpr const char* unassigned = "-";

// Accepts only text that is a number and nothing more: "12.5" gives 12.5, while "12.5 V" and ""
// give nothing.
std::optional<double> number_in(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data(), end, value);
    if (text.empty() || parsed.ec != std::errc{} || parsed.ptr != end) return std::nullopt;
    return value;
}

// Equal to the 7 significant digits a register's float is shown with.
bool same_value(double shown, double expected) {
    // The tolerance is one millionth of the expected value, but never tighter than 1e-6 absolute:
    // expected 250 allows 0.00025, and expected 0.5 allows 0.000001.
    return std::abs(shown - expected) <= 1e-6 * std::max(1.0, std::abs(expected));
}

std::string cell_name(int tab, int row, int sub_item) {
    return "cell (" + std::to_string(row) + ", " + std::to_string(sub_item) + ") of tab " +
           std::to_string(tab) + "'s table";
}

}  // namespace

ValueInvariants::ValueInvariants(MainWindow& w, const FuzzMeter& meter,
                                 std::function<bool()> excused)
    : w_(w), meter_(meter), excused_(std::move(excused)) {
    // Reads the tables as they stand at construction, so their labels and register numbers must
    // already be filled in.
    for (const int tab : measurement_tabs) {
        ReportList& list = *measurement_list(w, tab);
        for (int row = 1; row <= static_cast<int>(list.row_count()); ++row) {
            for (int value = value_in_group; value < static_cast<int>(list.columns().size());
                 value += group_columns) {
                const std::string& label = list.cell(row, value - 1);
                const auto register_number = number_in(list.cell(row, value - 2));
                if (!label.empty() && register_number) {
                    // A label can appear beside several registers, so each label keeps every
                    // number found with it.
                    registers_by_label_[label].push_back(*register_number);
                }
            }
        }
        // Any handler already set is kept and called first, so several watchers can chain on one
        // list.
        auto earlier = std::move(list.on_cell_update);
        // The handler holds references to this object and to the list, so both must outlive the
        // list's updates.
        list.on_cell_update = [this, &list, tab, earlier = std::move(earlier)](int row,
                                                                               int sub_item) {
            if (earlier) earlier(row, sub_item);
            check_cell(list, tab, row, sub_item);
        };
    }
    w.enter_4x_value.on_view_update = [this] { check_value_box(); };
}

void ValueInvariants::check_cell(const ReportList& list, int tab, int row, int sub_item) {
    // A write outside a value column is reported, but the cell is still checked below.
    if (sub_item % group_columns != value_in_group) {
        invariant_broken(cell_name(tab, row, sub_item) + " written, which holds no value");
    }
    const std::string& text = list.cell(row, sub_item);
    if (text.empty()) return;
    if (text == unassigned) {
        if (tab != tab_user_assigned_register) {
            invariant_broken(cell_name(tab, row, sub_item) + " shows \"-\"");
        }
        return;
    }
    const std::string& label = list.cell(row, sub_item - 1);
    // While excused, the value is only noted with its label, so a saved log holding it later is
    // not reported.
    if (excused_()) {
        excused_values_.emplace(label, text);
        return;
    }
    const std::string& register_text = list.cell(row, sub_item - 2);
    const auto shown = number_in(text);
    const auto register_number = number_in(register_text);
    // The shown value must match the number in the register column two cells to its left; text
    // that is not a number fails as well.
    if (!shown || !register_number || !same_value(*shown, *register_number)) {
        invariant_broken(cell_name(tab, row, sub_item) + " shows " + text + " under register " +
                         register_text + " (" + label + ")");
    }
}

void ValueInvariants::check_value_box() {
    const std::string& text = w_.enter_4x_value.text();
    // Rechecks only when the text has changed, so repeated view updates with the same text are
    // checked once.
    if (text == value_box_text_) return;
    value_box_text_ = text;
    if (text.empty() || user_at_value_box_ || w_.SSTab1.tab() != tab_read_write_4x || excused_()) {
        return;
    }
    // Combo1's selection picks the setup parameter whose register the box should show.
    const auto address = setup_parameter_address(w_.Combo1.list_index());
    if (!address) invariant_broken("tab 0's value box shows " + text + " with no parameter chosen");
    const float expected = meter_.setup_value(*address);
    const auto shown = number_in(text);
    if (!shown || !same_value(*shown, expected)) {
        invariant_broken("tab 0's value box shows " + text + " for \"" + w_.Combo1.text() +
                         "\", whose register holds " + std::to_string(expected));
    }
}

void ValueInvariants::check_saved_logs(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".xls") continue;
        for (const SavedLogRow& row : read_saved_log(entry.path())) {
            const auto registers = registers_by_label_.find(row.label);
            const auto value = number_in(row.value);
            // Rows whose label never appeared in a table, or whose value is not a number, are not
            // checked.
            if (registers == registers_by_label_.end() || !value) continue;
            // The logged value passes if it matches any register number seen under its label.
            const bool right = std::ranges::any_of(
                registers->second, [&value](double number) { return same_value(*value, number); });
            if (right || excused_values_.contains({row.label, row.value})) continue;
            invariant_broken(entry.path().filename().string() + " sheet " +
                             std::to_string(row.sheet) + " row " + std::to_string(row.row) +
                             " logs " + row.value + " under " + row.label);
        }
    }
}

}  // namespace tarvik::fuzzing
