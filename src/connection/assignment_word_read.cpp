#include "connection/assignment_word_read.h"

#include "connection/measurement_status.h"
#include "tables/measurement_tabs.h"
#include "window/main_window.h"

namespace tarvik {

namespace {

constexpr int word_read_tick_ms = 50;
constexpr int word_read_retry_ms = 1000;

}  // namespace

void start_assignment_word_read(MainWindow& w) {
    w.Timer5.set_interval(word_read_tick_ms);
    w.Timer5.set_enabled(true);
}

void end_assignment_word_read(MainWindow& w, bool words_read) {
    w.mapping.uar_read_pending = false;
    w.Timer5.set_enabled(false);
    if (monitoring_engaged(w)) w.Timer1.set_enabled(true);
    // Only the mapped values of tab 7 need the words, and only while its tick runs (before
    // CONNECT too); the other tabs, and tab 7 polling its blocks, poll on without them.
    const bool mapped_cycle =
        w.SSTab1.tab() == tab_user_assigned_register && !w.polling.normal_data_mode;
    if (words_read || !mapped_cycle || !w.Timer1.enabled()) return;
    w.Timer5.set_interval(word_read_retry_ms);
    w.Timer5.set_enabled(true);
}

void stop_assignment_word_retry(MainWindow& w) {
    if (w.Timer5.interval() == word_read_retry_ms) w.Timer5.set_enabled(false);
}

}  // namespace tarvik
