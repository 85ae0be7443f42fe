#pragma once

namespace tarvik {

struct MainWindow;

// Click handler of the hidden option "Normal data": normal polling, from the first block.
void normal_data_Click(MainWindow& w);

// Change handler of tab 0's status box: any text written there ends a pending reply watchdog.
void transaction_Change(MainWindow& w);

}  // namespace tarvik
