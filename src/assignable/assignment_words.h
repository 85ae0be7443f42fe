#pragma once

#include <cstdint>
#include <span>

namespace tarvik {

struct MainWindow;

// Keeps the assignment words of a reply's register data (two bytes each, most significant
// first, at most twenty): they place the values of the next mapped read.
void keep_assignment_words(MainWindow& w, std::span<const std::uint8_t> data);

// Words have been read since the last mapped read went out, since tab 7 was last entered and
// since the last CONNECT: the next mapped read's values may be placed by them, even when the meter
// has closed the connection in between. An edit of the address or port ends that too.
bool assignment_words_current(const MainWindow& w);

// A mapped read goes out under the words kept: the read after it needs them read again.
void spend_assignment_words(MainWindow& w);

// Words have been read from the meter the address and port name, on this connection or an
// earlier one.
bool assignment_words_known(const MainWindow& w);

// Another master may have changed the words since they were read: no value is placed by them
// before they are read again. They still name the parameters a failed read is logged under.
void read_assignment_words_again(MainWindow& w);

// The words kept no longer say what the meter holds: its assignments were written, or the
// address or port now names another meter.
void forget_assignment_words(MainWindow& w);

}  // namespace tarvik
