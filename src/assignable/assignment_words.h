#pragma once

#include <cstdint>
#include <span>

namespace tarvik {

struct MainWindow;

// Keeps the assignment words of a reply's register data (two bytes each, most significant
// first, at most twenty) as read from the meter on the connection now open.
void keep_assignment_words(MainWindow& w, std::span<const std::uint8_t> data);

// The words kept were read on the connection now open, since tab 7 was last entered: mapped
// values may be placed by them. A close or a connect since (a reconnect, an edit of the address
// or port) ends that, as does entering tab 7 again.
bool assignment_words_current(const MainWindow& w);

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
