#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tarvik::fuzzing {

// A row of a saved log whose column A holds a text: that text and what column B holds, a text
// or a number written as its shortest decimal text ("" for nothing).
struct SavedLogRow {
    int sheet = 0;
    int row = 0;
    std::string label;
    std::string value;
};

// Reads columns A and B of every worksheet of a saved .xls log (BIFF8 in a compound file) on
// its own, without the writer's code. Throws std::runtime_error for a file it cannot read.
std::vector<SavedLogRow> read_saved_log(const std::filesystem::path& file);

}  // namespace tarvik::fuzzing
