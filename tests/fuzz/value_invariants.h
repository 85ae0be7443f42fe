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
// parameter chosen holds.
//
// A reply that a correct program cannot tell from the answer awaited (a late or repeated reply
// with identifier 0, or bytes no meter sent) may put a value under the wrong register; `excused`
// says when the connection now open has carried one, and what is shown then is not checked.
// The log is checked against the same registers once it is saved: a row that repeats a value
// shown while excused is excused too.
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
    bool excused_row(const std::string& label, const std::string& value);

    MainWindow& w_;
    const FuzzMeter& meter_;
    std::function<bool()> excused_;
    bool user_at_value_box_ = false;
    std::string value_box_text_;
    // The registers each label of the measurement tables stands beside; a few labels stand
    // beside two.
    std::map<std::string, std::vector<double>> registers_by_label_;
    // Label and value of each cell written while excused, which the log repeats.
    std::multiset<std::pair<std::string, std::string>> excused_rows_;
};

}  // namespace tarvik::fuzzing
