#include "support/running_saves.h"

#include "log/log_file_keeping.h"
#include "window/main_window.h"

namespace tarvik::testing {

void finish_running_saves(MainWindow& w) {
    while (w.log.saves_in_flight.outcomes.valid()) {
        w.log.saves_in_flight.outcomes.wait();
        // The tick counts a second off the time to the next save: no second has passed.
        ++w.log.seconds_to_next_save;
        keep_log_files(w);
    }
}

}  // namespace tarvik::testing
