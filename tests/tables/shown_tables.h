#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/report_list.h"

namespace tarvik::testing {

// The register cells of a built table in entry order: down column group 1, then 2, then 3; ""
// where a group has no entry in a row.
inline std::vector<std::string> register_cells_in_entry_order(const ReportList& list) {
    std::vector<std::string> cells;
    for (int group = 0; group < 3; ++group) {
        for (int row = 1; row <= static_cast<int>(list.row_count()); ++row) {
            cells.push_back(list.cell(row, 4 * group));
        }
    }
    return cells;
}

// What those cells must read: every odd register from `first` to `last` but the gaps, then ""
// for the rest of the `rows` rows of group 3.
inline std::vector<std::string> registers_with_gaps(int first, int last, const std::set<int>& gaps,
                                                    int rows) {
    std::vector<std::string> cells;
    for (int reg = first; reg <= last; reg += 2) {
        if (!gaps.contains(reg)) cells.push_back(std::to_string(reg));
    }
    cells.resize(static_cast<std::size_t>(3 * rows));
    return cells;
}

// The registers tab 7 leaves out between 30001 and 30939.
inline std::set<int> tab7_register_gaps() {
    std::set<int> gaps{30083, 30093, 30095, 30097, 30099, 30129, 30131,
                       30137, 30139, 30155, 30157, 30159, 30161, 30223};
    for (int reg = 30569; reg <= 30579; reg += 2) gaps.insert(reg);
    return gaps;
}

// The labels of a built table in entry order, skipping the cells of group 3 below its last entry.
inline std::vector<std::string> labels_in_entry_order(const ReportList& list) {
    std::vector<std::string> labels;
    for (int group = 0; group < 3; ++group) {
        for (int row = 1; row <= static_cast<int>(list.row_count()); ++row) {
            if (!list.cell(row, 4 * group).empty()) labels.push_back(list.cell(row, 4 * group + 1));
        }
    }
    return labels;
}

// The label shown beside a register number, or "absent" when the table does not show it.
inline std::string label_beside(const ReportList& list, const std::string& register_text) {
    for (int group = 0; group < 3; ++group) {
        for (int row = 1; row <= static_cast<int>(list.row_count()); ++row) {
            if (list.cell(row, 4 * group) == register_text) return list.cell(row, 4 * group + 1);
        }
    }
    return "absent";
}

}  // namespace tarvik::testing
