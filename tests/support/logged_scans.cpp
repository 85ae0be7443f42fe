/*
 * Helpers over a saved log: one ends the session and reads the saved workbook back, the others
 * count or group rows by the text in columns A and B. Each walks rows 1 up to the sheet's row
 * count.
 */
#include "support/logged_scans.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/running_saves.h"
#include "window/main_window.h"

namespace tarvik::testing {

XlsBook disconnect_and_read_log(MainWindow& w) {
    // The path is taken before the click, and the file is read only once finish_running_saves has
    // returned.
    const std::filesystem::path location = w.excel_address.text();
    w.cmdConnect.click();
    finish_running_saves(w);
    XlsBook book = read_xls(location);
    EXPECT_TRUE(book.warnings.empty());
    return book;
}

int rows_titled(const XlsBook& book, const std::string& text) {
    int rows = 0;
    for (int row = 1; row <= book.sheets.at(0).rows; ++row) {
        if (book.row(0, row)[0] == text) ++rows;
    }
    return rows;
}

int rows_reading(const XlsBook& book, const std::string& label, const std::string& value) {
    int rows = 0;
    for (int sheet = 0; sheet < static_cast<int>(book.sheets.size()); ++sheet) {
        for (int row = 1; row <= book.sheets[sheet].rows; ++row) {
            const XlsRow cells = book.row(sheet, row);
            if (cells[0] == label && cells[1] == value) ++rows;
        }
    }
    return rows;
}

std::vector<std::vector<std::string>> scans_reading(const XlsBook& book, const std::string& text) {
    std::vector<std::vector<std::string>> scans;
    bool in_scan = false;
    for (int row = 1; row <= book.sheets.at(0).rows; ++row) {
        const XlsRow cells = book.row(0, row);
        // A "Parameter " row (trailing space included) closes the current scan. Other rows leave
        // it open, so matching rows with unrelated rows between them join one scan. Rows
        // Parameter, V1, V2, Parameter, V3 give {{V1, V2}, {V3}}.
        if (cells[0] == "Parameter ") {
            in_scan = false;
        } else if (cells[1] == text) {
            if (!in_scan) scans.emplace_back();
            scans.back().push_back(cells[0]);
            in_scan = true;
        }
    }
    return scans;
}

}  // namespace tarvik::testing
