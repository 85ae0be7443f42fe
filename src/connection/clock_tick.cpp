/*
 * Shows the clock's current date and time in lbldate and lbltime; both captions come from one
 * reading of now, so they agree.
 */
#include "connection/clock_tick.h"

#include "connection/main_window.h"

namespace tarvik {

void Timer7_Timer(MainWindow& w) {
    const LocalDateTime now = w.clock.now();
    w.lbldate.set_caption(w.clock.date_text(now));
    w.lbltime.set_caption(w.clock.time_text(now));
}

}  // namespace tarvik
