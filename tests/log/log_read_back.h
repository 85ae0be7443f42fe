#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tarvik::testing {

// A cell of a saved log as python3-xlrd reads it.
struct LogCell {
    std::string kind;  // text, number, date, time or blank
    bool bold = false;
    int font_twips = 0;
    std::string value;  // a date as YYYY-MM-DD, a time of day as HH:MM:SS
};

struct LogSheet {
    std::string name;
    int rows = 0;
    std::map<std::string, LogCell> cells;  // by address, "A1"
};

// Columns A to E of one row, as values; "" for an empty cell.
using LogRow = std::array<std::string, 5>;

struct LogBook {
    std::vector<LogSheet> sheets;

    const LogCell& cell(int sheet, const std::string& address) const;
    LogRow row(int sheet, int row) const;
};

// Reads a saved log with python3-xlrd; fails the test when xlrd cannot read it.
LogBook read_log(const std::filesystem::path& file);

}  // namespace tarvik::testing
