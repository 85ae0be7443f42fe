#pragma once

namespace tarvik {

struct MainWindow;

// Handler of Timer2: the 36 s tick whose hundredth tick asks for the hourly rotation, carries
// it out at once between scans, or closes a log whose monitoring has stopped; on tabs 0 and 2
// the one-shot restart of the device search.
void Timer2_Timer(MainWindow& w);

// Handler of Timer3: after a log rotation it ends the settle time that keeps the midnight
// rollover from following the rotation within the same second; on tab 2 it reports that no
// device answered the search.
void Timer3_Timer(MainWindow& w);

// The hourly rotation at the end of a scan, once its last parameter has been logged.
void scan_end_rotation(MainWindow& w);

// Starts the next day's workbook when a value is logged during the second 00:00:00.
void midnight_test(MainWindow& w);

}  // namespace tarvik
