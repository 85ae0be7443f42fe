#pragma once

#include "support/xls_read_back.h"

namespace tarvik::testing {

// The rows of a saved tab 1 log that carry a parameter of tab 1 in column A, from a meter whose
// register pair at offset o holds 30001 + o.
struct LoggedValues {
    int values = 0;    // rows with a number in column B
    int wrong = 0;     // of those, rows whose number is not that of the register the label names
    int failures = 0;  // rows with a failure text in column B
};

LoggedValues tab1_logged_values(const XlsBook& book);

}  // namespace tarvik::testing
