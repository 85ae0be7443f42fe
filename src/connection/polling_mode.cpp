#include "connection/polling_mode.h"

#include "connection/main_window.h"

namespace tarvik {

void normal_data_Click(MainWindow& w) {
    w.normal_data_mode = true;
    w.mapped_data_mode = false;
    w.poll_block_index = 1;
    w.Timer1.set_enabled(true);
}

void transaction_Change(MainWindow& w) {
    w.Timer4.set_enabled(false);
}

}  // namespace tarvik
