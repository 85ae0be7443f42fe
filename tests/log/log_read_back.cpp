#include "log/log_read_back.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace tarvik::testing {

namespace {

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> parts;
    std::istringstream stream(line);
    std::string part;
    while (std::getline(stream, part, '\t')) parts.push_back(part);
    if (!line.empty() && line.back() == '\t') parts.emplace_back();
    return parts;
}

std::string run(const std::string& command, int& status) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string output;
    char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, got);
    status = ::pclose(pipe);
    return output;
}

}  // namespace

const LogCell& LogBook::cell(int sheet, const std::string& address) const {
    static const LogCell empty{};
    const auto& cells = sheets.at(static_cast<std::size_t>(sheet)).cells;
    const auto found = cells.find(address);
    return found == cells.end() ? empty : found->second;
}

LogRow LogBook::row(int sheet, int row) const {
    LogRow values;
    for (std::size_t column = 0; column < values.size(); ++column) {
        values[column] =
            cell(sheet, std::string(1, char('A' + column)) + std::to_string(row)).value;
    }
    return values;
}

LogBook read_log(const std::filesystem::path& file) {
    const char* python = std::getenv("TARVIK_TEST_PYTHON");
    const auto script = std::filesystem::path(__FILE__).parent_path() / "read_log.py";
    const std::string command = std::string("'") + (python ? python : "/usr/bin/python3") + "' '" +
                                script.string() + "' '" + file.string() + "' 2>&1";
    int status = -1;
    const std::string output = run(command, status);
    LogBook book;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "xlrd could not read " << file << ":\n" << output;
        return book;
    }
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const auto f = fields(line);
        if (f.at(0) == "sheet") {
            book.sheets.push_back(LogSheet{f.at(1), std::stoi(f.at(2)), {}});
        } else if (f.at(0) == "cell") {
            book.sheets.at(std::stoul(f.at(1))).cells[f.at(2)] =
                LogCell{f.at(3), f.at(4) == "1", std::stoi(f.at(5)), f.size() > 6 ? f.at(6) : ""};
        } else {
            ADD_FAILURE() << "unexpected reader output: " << line;
        }
    }
    return book;
}

}  // namespace tarvik::testing
