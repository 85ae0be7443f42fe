#include "connection/assignment_word_tick.h"

#include "connection/main_window.h"
#include "connection/reply_watchdog.h"
#include "connection/send_query.h"

namespace tarvik {

void Timer5_Timer(MainWindow& w) {
    if (w.data_recieve) {
        w.Timer5.set_enabled(false);
        return;
    }
    w.data_recieve = true;
    w.uar_read_pending = true;
    send_query(w, 0, 0);
    w.mapped_data_mode = true;
    w.uar_word_index = 0;
    w.uar_byte_offset = 0;
    w.list_value_column = 2;
    // A lost reply must not hold up polling for good.
    if (w.transport.outstanding.kind == RequestKind::assignment_words) arm_poll_watchdog(w);
}

}  // namespace tarvik
