#pragma once

#include <string_view>

namespace tarvik {

struct MainWindow;

// The 20 mapped values are in. On tab 7 in mapped mode every value cell of the table shows "-"
// but those of the assigned parameters, which show the value of their user assignable register
// (the lowest-numbered one where two carry the same parameter), and every entry is logged. On
// any tab the cycle then goes back to reading the assignment words.
void relay_mapped_values(MainWindow& w);

// A cycle of tab 7's mapped mode brought no values (its word read or its mapped read failed, or
// was refused): the log gets a scan of rows saying `text` for the parameters the words last read
// from this meter assign, under the labels and in the order a relay logs them.
void log_mapped_read_failure(MainWindow& w, std::string_view text);

}  // namespace tarvik
