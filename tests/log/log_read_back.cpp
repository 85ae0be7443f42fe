/*
 * Reads a saved log back through read_xls and turns every warning it reports into a test failure.
 */
#include "log/log_read_back.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvik::testing {

XlsBook read_log(const std::filesystem::path& file, int edge_rows) {
    XlsBook book = read_xls(file, edge_rows);
    for (const std::string& warning : book.warnings) ADD_FAILURE() << file << ": " << warning;
    return book;
}

}  // namespace tarvik::testing
