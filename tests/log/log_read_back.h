#pragma once

#include <filesystem>

#include "support/xls_read_back.h"

namespace tarvik::testing {

// A saved log as xlrd reads it; anything xlrd warns about while opening it fails the test.
// With edge_rows, only the first and last edge_rows rows of each sheet are read back.
// Throws std::runtime_error when xlrd cannot read it.
XlsBook read_log(const std::filesystem::path& file, int edge_rows = 0);

}  // namespace tarvik::testing
