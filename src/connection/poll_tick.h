#pragma once

namespace tarvik {

struct MainWindow;

// The poll tick. Normal mode, every 150 ms: while monitoring runs and nothing is outstanding,
// the next poll block. Mapped mode, every 500 ms: the read of the 40 mapped value registers
// whenever nothing is outstanding.
void Timer1_Timer(MainWindow& w);

// Every 50 ms while nothing is outstanding: reads the 20 user assignable register words (their
// reply lets the poll tick go on while monitoring runs, and stops this tick). Also stops at a
// tick that finds a request outstanding.
void Timer5_Timer(MainWindow& w);

// Starts Timer5 at its 50 ms pace: the next tick that finds nothing outstanding reads the words.
void start_assignment_word_read(MainWindow& w);

// Any outcome of the assignment-word read ends it: while monitoring runs the poll tick goes on
// whether or not the words came (with no assignments when they did not); on tab 7, whose mapped
// values need them, a read that failed is asked again a second later. After DISCONNECT a failed
// read is not asked again.
void end_assignment_word_read(MainWindow& w, bool words_read);

// Click handler of the hidden option "Normal data": normal polling, from the first block.
void normal_data_Click(MainWindow& w);

// Click handler of the hidden option "Mapped data": mapped polling of the user assigned
// registers, once the address box holds a valid address; the poll tick is left as it is.
void mapped_data_Click(MainWindow& w);

}  // namespace tarvik
