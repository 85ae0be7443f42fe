#pragma once

namespace tarvik {

struct MainWindow;

// Timer2 away from the setup pages: the 36 s tick whose hundredth tick asks for the hourly
// rotation, carries it out at once between scans, or closes a log whose monitoring has stopped.
void hourly_log_tick(MainWindow& w);

// Timer3: ends the settle time after a rotation that keeps the midnight rollover from following
// it within the same second.
void end_rotation_settle(MainWindow& w);

// An hourly rotation is due and may be carried out now. Never in the second the open workbook
// was opened in (by the midnight rollover, say): the new one would take its generated name. It
// then waits for the next end of a scan.
bool hourly_rotation_due(const MainWindow& w);

// The hourly rotation at the end of a scan, once its last parameter has been logged.
void scan_end_rotation(MainWindow& w);

// Runs before the rows of each call of the log: a row logged on another day than the one the
// open workbook was opened on starts that day's workbook, in its row 1, unless a workbook has
// just been started. An hourly rotation due stays due.
void start_day_workbook(MainWindow& w);

}  // namespace tarvik
