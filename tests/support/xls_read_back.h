#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik::testing {

// A cell as the independent reader (python3-xlrd) sees it.
struct XlsCell {
    std::string kind;  // "text", "number", "date", "time" (a time of day alone) or "blank"
    bool bold = false;
    int font_twips = 0;
    std::string value;  // a date as YYYY-MM-DD, a time of day as HH:MM:SS
};

struct XlsSheet {
    std::string name;
    int rows = 0;
    int columns = 0;
    std::map<std::string, XlsCell> cells;  // by address, "A1"; only the rows read back
};

// Columns A to E of one row, as values; "" for an empty cell.
using XlsRow = std::array<std::string, 5>;

struct XlsBook {
    std::vector<std::string> warnings;  // anything xlrd logged while opening the file
    std::vector<XlsSheet> sheets;       // from 0

    // nullptr when xlrd shows no cell there.
    const XlsCell* find(int sheet, std::string_view address) const;
    // An empty cell when xlrd shows none there.
    const XlsCell& cell(int sheet, std::string_view address) const;
    XlsRow row(int sheet, int row) const;
    int cell_count(int sheet) const;
};

// Opens the file with xlrd (formatting_info=True). With edge_rows, only the first and last
// edge_rows rows of each sheet are read back. Throws std::runtime_error when xlrd fails.
XlsBook read_xls(const std::filesystem::path& file, int edge_rows = 0);

}  // namespace tarvik::testing
