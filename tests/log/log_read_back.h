#pragma once

#include <filesystem>

#include "support/xls_read_back.h"

namespace tarvik::testing {

// A saved log as xlrd reads it; anything xlrd warns about while opening it fails the test.
// Throws std::runtime_error when xlrd cannot read it.
XlsBook read_log(const std::filesystem::path& file);

}  // namespace tarvik::testing
