#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik::workbook::testing {

// A cell as the independent reader (python3-xlrd) sees it.
struct ReadCell {
    std::string type;  // "text", "number", "date" (dates and times of day) or "blank"
    bool bold = false;
    int font_twips = 0;
    std::string value;  // a date as YYYY-MM-DD, a time of day as HH:MM:SS
};

struct ReadSheet {
    std::string name;
    int rows = 0;
    int columns = 0;
};

struct ReadBack {
    std::vector<std::string> warnings;  // anything xlrd logged while opening the file
    std::vector<ReadSheet> sheets;
    std::map<std::string, ReadCell> cells;  // by "<sheet index>!<address>", sheets from 0

    const ReadCell* find(int sheet, std::string_view address) const;
    int cell_count(int sheet) const;
};

// Opens the file with xlrd (formatting_info=True). With edge_rows, only the first and last
// edge_rows rows of each sheet are read back. Throws std::runtime_error when xlrd fails.
ReadBack read_back(const std::filesystem::path& file, int edge_rows = 0);

}  // namespace tarvik::workbook::testing
