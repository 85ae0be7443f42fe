#pragma once

namespace tarvik {

struct MainWindow;

// Builds the window's behaviour, once, before it loads: each subsystem designs its pages and
// binds its controls' events, and the timers that several subsystems share get their dispatch.
void bind_window_events(MainWindow& w);

// What opening the main window does: its behaviour is bound, then it loads (Form_Load).
void open_main_window(MainWindow& w);

// The timers several subsystems share. Timer2: on tabs 0 and 2 the restart of the device search
// after a network write, elsewhere the log's hourly tick. Timer3: the end of the settle time
// after a log rotation, and on tab 2 the end of the device search's wait for an answer.
void Timer2_Timer(MainWindow& w);
void Timer3_Timer(MainWindow& w);

}  // namespace tarvik
