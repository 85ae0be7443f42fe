#pragma once

namespace tarvik {

struct MainWindow;

// Click handler of the hidden option "Normal data": normal polling, from the first block.
void normal_data_Click(MainWindow& w);

// Click handler of the hidden option "Mapped data": mapped polling of the user assigned
// registers, once the address box holds a valid address; the poll tick is left as it is.
void mapped_data_Click(MainWindow& w);

// Change handler of tab 0's status box: a text written there ends the wait for a request of the
// setup pages. A poll of the measurement tabs keeps its watchdog: the key filters of the address
// and port boxes write their hint there too.
void transaction_Change(MainWindow& w);

}  // namespace tarvik
