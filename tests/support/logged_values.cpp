/*
 * Checks each row, on every sheet, whose column A names a label of the read-only 3x table, and
 * counts its column B as a number, a wrong number or a failure text.
 */
#include "support/logged_values.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tables/read_only_3x_table.h"

namespace tarvik::testing {

LoggedValues tab1_logged_values(const XlsBook& book) {
    std::map<std::string, std::vector<std::string>> register_values;
    for (const TableEntry& entry : read_only_3x_table()) {
        // A label listed at several offsets maps to all their numbers, and any of them counts as
        // right. Offset 4 expects "30005".
        register_values[entry.label].push_back(std::to_string(30001 + entry.offset));
    }
    LoggedValues logged;
    for (int sheet = 0; sheet < static_cast<int>(book.sheets.size()); ++sheet) {
        for (int row = 1; row <= book.sheets[static_cast<std::size_t>(sheet)].rows; ++row) {
            const XlsRow cells = book.row(sheet, row);
            const auto label = register_values.find(cells[0]);
            if (label == register_values.end()) continue;
            const std::string& value = cells[1];
            // Only digits and dots make a number, and an empty cell is skipped uncounted. The
            // match is on exact text, so "30005.0" counts as wrong.
            if (value.empty() || value.find_first_not_of("0123456789.") != std::string::npos) {
                if (!value.empty()) ++logged.failures;
                continue;
            }
            ++logged.values;
            if (std::ranges::find(label->second, value) == label->second.end()) ++logged.wrong;
        }
    }
    return logged;
}

}  // namespace tarvik::testing
