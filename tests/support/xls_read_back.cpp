/*
 * Reads an .xls file back by running a Python reader script through the shell and parsing its
 * tab-separated output lines. Each line is tagged warning, sheet or cell; any other line throws,
 * and so does a non-zero exit. The XlsBook accessors then look up cells by sheet index and
 * A1-style address.
 */
#include "support/xls_read_back.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace tarvik::testing {

namespace {

// It splits into at most fields parts, and the last part keeps any further tabs: "a\tb\tc" split
// into 2 gives "a" and "b\tc". With fewer tabs it returns fewer parts, which the callers' at()
// turns into an exception.
std::vector<std::string> split_tabs(const std::string& line, std::size_t fields) {
    std::vector<std::string> parts;
    std::size_t begin = 0;
    while (parts.size() + 1 < fields) {
        const std::size_t tab = line.find('\t', begin);
        if (tab == std::string::npos) break;
        parts.push_back(line.substr(begin, tab - begin));
        begin = tab + 1;
    }
    parts.push_back(line.substr(begin));
    return parts;
}

// Returns the command's whole output. status gets pclose's wait status for WIFEXITED and
// WEXITSTATUS.
std::string run(const std::string& command, int& status) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
    std::string output;
    std::array<char, 65536> chunk{};
    std::size_t got = 0;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0)
        output.append(chunk.data(), got);
    status = ::pclose(pipe);
    return output;
}

}  // namespace

const XlsCell* XlsBook::find(int sheet, std::string_view address) const {
    const auto& cells = sheets.at(static_cast<std::size_t>(sheet)).cells;
    const auto found = cells.find(std::string(address));
    return found == cells.end() ? nullptr : &found->second;
}

const XlsCell& XlsBook::cell(int sheet, std::string_view address) const {
    // One shared cell with empty kind and value lets a reference be returned for any missing
    // address.
    static const XlsCell empty{};
    const XlsCell* found = find(sheet, address);
    return found == nullptr ? empty : *found;
}

// Reads columns A to E at a 1-based row number, as in addresses: row(0, 3) reads A3 to E3.
XlsRow XlsBook::row(int sheet, int row) const {
    XlsRow values;
    for (std::size_t column = 0; column < values.size(); ++column) {
        std::string address(1, static_cast<char>('A' + column));
        address += std::to_string(row);
        values[column] = cell(sheet, address).value;
    }
    return values;
}

int XlsBook::cell_count(int sheet) const {
    // Counts only the cells read back, so with edge_rows the middle rows are missing.
    return static_cast<int>(sheets.at(static_cast<std::size_t>(sheet)).cells.size());
}

XlsBook read_xls(const std::filesystem::path& file, int edge_rows) {
    // TARVIK_TEST_PYTHON, when set, chooses the interpreter.
    const char* python = std::getenv("TARVIK_TEST_PYTHON");
    std::string command = "'";
    command += python != nullptr ? python : "/usr/bin/python3";
    command += "' '" XLS_READER_SCRIPT "' '" + file.string() + "'";
    if (edge_rows > 0) {
        command += ' ';
        command += std::to_string(edge_rows);
    }
    // stderr joins stdout so the reader's error text reaches the exception message.
    command += " 2>&1";

    int status = 0;
    const std::string output = run(command, status);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("xlrd could not read " + file.string() + ":\n" + output);
    }

    XlsBook result;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.starts_with("warning\t")) {
            result.warnings.push_back(line.substr(8));
        } else if (line.starts_with("sheet\t")) {
            // A sheet line holds tag, index, name, rows and columns. The index is not read; sheets
            // take the order of their lines.
            const auto f = split_tabs(line, 5);
            result.sheets.push_back(XlsSheet{f.at(2), std::stoi(f.at(3)), std::stoi(f.at(4)), {}});
        } else if (line.starts_with("cell\t")) {
            const auto f = split_tabs(line, 7);
            // A cell line holds tag, sheet index, address, kind, a bold flag of "1", the font size
            // in twips and the value. Its sheet line must come first, or at() throws; a repeated
            // address overwrites.
            result.sheets.at(std::stoul(f.at(1))).cells[f.at(2)] =
                XlsCell{f.at(3), f.at(4) == "1", std::stoi(f.at(5)), f.at(6)};
        } else {
            throw std::runtime_error("unexpected reader output: " + line);
        }
    }
    return result;
}

}  // namespace tarvik::testing
