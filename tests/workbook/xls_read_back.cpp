/*
 * Runs the read_xls.py reader through a shell with popen and collects its combined output. It
 * turns the tab-separated warning, sheet and cell lines into a ReadBack. Cells are keyed
 * "<sheet>!<address>" so that find and cell_count can look them up by sheet.
 */
#include "workbook/xls_read_back.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace tarvik::workbook::testing {

namespace {

// Splits at no more than fields - 1 tabs, so the last field keeps any tabs of its own. With 7
// fields, "cell\t0\tA1\ttext\t0\t200\ta\tb" gives the value "a\tb". A line with fewer tabs gives
// fewer parts, and the .at() calls below then throw.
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

std::string run(const std::string& command, int& status) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
    std::string output;
    // The loop reads until end of file, so the status below is only taken after the reader has
    // finished writing.
    std::array<char, 65536> chunk{};
    std::size_t got = 0;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0)
        output.append(chunk.data(), got);
    // pclose returns a wait status, which read_back decodes with WIFEXITED/WEXITSTATUS.
    status = ::pclose(pipe);
    return output;
}

}  // namespace

const ReadCell* ReadBack::find(int sheet, std::string_view address) const {
    const auto found = cells.find(std::to_string(sheet) + "!" + std::string(address));
    return found == cells.end() ? nullptr : &found->second;
}

int ReadBack::cell_count(int sheet) const {
    const std::string prefix = std::to_string(sheet) + "!";
    int count = 0;
    // The "!" in the prefix keeps sheet 1 from counting the keys of sheet 10 ("10!A1").
    for (const auto& [key, cell] : cells) count += key.starts_with(prefix) ? 1 : 0;
    return count;
}

ReadBack read_back(const std::filesystem::path& file, int edge_rows) {
    // TARVIK_TEST_PYTHON, when set, replaces /usr/bin/python3 as the interpreter.
    const char* python = std::getenv("TARVIK_TEST_PYTHON");
    const std::filesystem::path script =
        std::filesystem::path(__FILE__).parent_path() / "read_xls.py";
    // Interpreter, script and file are each put in single quotes, so paths with spaces reach the
    // shell as one word.
    std::string command = "'";
    command += python != nullptr ? python : "/usr/bin/python3";
    command += "' '" + script.string() + "' '" + file.string() + "'";
    if (edge_rows > 0) {
        command += ' ';
        command += std::to_string(edge_rows);
    }
    // stderr goes into the same output, so an error message from the reader ends up in the thrown
    // message.
    command += " 2>&1";

    int status = 0;
    const std::string output = run(command, status);
    // A reader killed by a signal or exiting with a non-zero status both throw, with the whole
    // output attached.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("xlrd could not read " + file.string() + ":\n" + output);
    }

    ReadBack result;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.starts_with("warning\t")) {
            // substr(8) removes the eight characters of "warning\t".
            result.warnings.push_back(line.substr(8));
        } else if (line.starts_with("sheet\t")) {
            const auto f = split_tabs(line, 5);
            // Field 1 of a sheet line is not used; fields 2 to 4 are name, rows and columns.
            result.sheets.push_back(ReadSheet{f.at(2), std::stoi(f.at(3)), std::stoi(f.at(4))});
        } else if (line.starts_with("cell\t")) {
            const auto f = split_tabs(line, 7);
            // A second line for the same sheet and address replaces the first.
            result.cells[f.at(1) + "!" + f.at(2)] =
                ReadCell{f.at(3), f.at(4) == "1", std::stoi(f.at(5)), f.at(6)};
        } else {
            // Any other line, an empty one included, makes the whole read fail.
            throw std::runtime_error("unexpected reader output: " + line);
        }
    }
    return result;
}

}  // namespace tarvik::workbook::testing
