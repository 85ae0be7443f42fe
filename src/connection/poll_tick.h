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

// Click handler of the hidden option "Normal data": normal polling, from the first block.
void normal_data_Click(MainWindow& w);

// Click handler of the hidden option "Mapped data": mapped polling of the user assigned
// registers, once the address box holds a valid address; the poll tick is left as it is.
void mapped_data_Click(MainWindow& w);

}  // namespace tarvik
