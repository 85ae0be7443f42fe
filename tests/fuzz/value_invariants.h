#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tarvik {
struct MainWindow;
class ReportList;
}  // namespace tarvik

namespace tarvik::fuzzing {

class FuzzMeter;

// Every value the window shows or logs is the value of the register it is shown or logged under.
// The meter's values are known: its input register pair at offset o holds 30001 + o, so a value
// cell of a measurement table reads the register number beside it (tab 7's mapped values too,
// each under its own parameter); tab 0's value box shows what the setup register of the
// parameter chosen holds. The log is checked against the same registers once it is saved.
//
// What cannot be checked, and is not:
// - a connection that has carried a reply nothing tells from the answer awaited: a repeated or
//   late reply with identifier 0 from a meter that answers 0 (or whose way is not known yet), of
//   the awaited request's shape. It is taken as the answer, so its values, and the assignment
//   words it may bring, can stand under the wrong register until that connection ends;
// - a connection that has carried bytes no meter sent: where its frames begin is not known.
// `excused` says when the connection open now is one of these; a cell written then is not
// checked, and a log row with the same label and value is excused. A table reports a cell only
// when its text changes, so a value written again unchanged is seen only in the log: a wrong
// value a checked connection writes again into a cell that shows it from an excused one passes.
// A few labels stand beside two registers in the tables; a value logged under one of them may be
// either register's.
class ValueInvariants {
  public:
    ValueInvariants(MainWindow& w, const FuzzMeter& meter, std::function<bool()> excused);

    // While the user types into or pastes in tab 0's value box, its text is no value read.
    void set_user_at_value_box(bool typing) { user_at_value_box_ = typing; }

    // Every value logged in the .xls files under `folder` (saved logs) is its label's register's.
    void check_saved_logs(const std::filesystem::path& folder);

  private:
    void check_cell(const ReportList& list, int tab, int row, int sub_item);
    void check_value_box();

    MainWindow& w_;
    const FuzzMeter& meter_;
    std::function<bool()> excused_;
    bool user_at_value_box_ = false;
    std::string value_box_text_;
    // The registers each label of the measurement tables stands beside; a few labels stand
    // beside two.
    std::map<std::string, std::vector<double>> registers_by_label_;
    // Label and value of each cell written while excused: the log rows that repeat them.
    std::set<std::pair<std::string, std::string>> excused_values_;
};

}  // namespace tarvik::fuzzing
