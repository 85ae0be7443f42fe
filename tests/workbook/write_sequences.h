/*
 * A table of write sequences for a single cell, each with the value, bold flag and font size the
 * cell must hold afterwards. The fields are filled in order by brace initialisation, so entries
 * that stop after the value expect a plain cell with size 10. Tests call write on any address they
 * choose and then compare the cell.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/workbook/worksheet.h"

namespace tarvik::workbook::testing {

// Writes to one cell and what the cell must hold afterwards, checked both in memory and in
// the saved file.
struct WriteSequence {
    std::string name;
    // The address is a parameter, so the same sequence can be aimed at whichever cell the test
    // picks.
    std::function<void(Worksheet&, const std::string& address)> write;
    // The table uses std::string, Date, TimeOfDay, double and std::monostate, and std::monostate
    // means the cell holds no value.
    CellValue value;
    bool bold = false;
    // 10 is what a cell is expected to report unless set_font_size was called on it.
    double font_size = 10;
};

inline std::vector<WriteSequence> write_sequences() {
    using S = Worksheet&;
    using A = const std::string&;
    // Entry order is name, write, value, bold, font_size.
    return {
        {"bold before text",
         [](S s, A a) {
             s.set_bold(a);
             s.set_text(a, "Start Date:");
         },
         std::string("Start Date:"), true},
        {"bold after text",
         [](S s, A a) {
             s.set_text(a, "Value");
             s.set_bold(a);
         },
         std::string("Value"), true},
        {"size and bold before text",
         [](S s, A a) {
             s.set_bold(a);
             s.set_font_size(a, 12);
             s.set_text(a, "Query");
         },
         std::string("Query"), true, 12},
        {"size after date",
         [](S s, A a) {
             // A Date is given as year, month, day.
             s.set_date(a, {2017, 3, 7});
             s.set_font_size(a, 12);
         },
         Date{2017, 3, 7}, false, 12},
        {"later text replaces text",
         [](S s, A a) {
             s.set_text(a, "old");
             s.set_text(a, "new");
         },
         std::string("new")},
        {"text replaces time",
         [](S s, A a) {
             s.set_time(a, {1, 2, 3});
             s.set_text(a, "TIMEOUT");
         },
         std::string("TIMEOUT")},
        {"time replaces text",
         [](S s, A a) {
             s.set_text(a, "x");
             s.set_time(a, {23, 59, 59});
         },
         TimeOfDay{23, 59, 59}},
        {"number",
         [](S s, A a) {
             s.set_bold(a);
             // set_number(a, 17) is expected to leave the double 17.0.
             s.set_number(a, 17);
         },
         17.0, true},
        {"empty text clears the value, not the font",
         [](S s, A a) {
             s.set_bold(a);
             s.set_text(a, "gone");
             // An empty text removes the value but keeps the bold set earlier.
             s.set_text(a, "");
         },
         std::monostate{}, true},
        {"empty text on a fresh cell", [](S s, A a) { s.set_text(a, ""); }, std::monostate{}},
        {"bold taken back",
         [](S s, A a) {
             s.set_bold(a);
             s.set_text(a, "plain");
             // set_bold with false undoes the earlier set_bold, so the expected bold stays at its
             // default of false.
             s.set_bold(a, false);
         },
         std::string("plain")},
        {"size alone", [](S s, A a) { s.set_font_size(a, 12); }, std::monostate{}, false, 12},
    };
}

}  // namespace tarvik::workbook::testing
