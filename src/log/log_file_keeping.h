#pragma once

#include "window/log_state.h"

namespace tarvik {

struct MainWindow;

// Starts keeping a newly opened log's file on disk: saved a second after it opens, then every
// 50 s whenever it has changed, so that the file is never more than a minute behind. The saves
// run on the save thread from a snapshot, so the window never waits for one.
void start_keeping_log_file(MainWindow& w);

// The tick of log_file_tick: takes in the saves that have finished and starts the next ones
// when they are due, those of the closed logs no place has taken yet included.
void keep_log_files(MainWindow& w);

// Waits for the saves running on the save thread and takes them in: before the open log is
// saved for the last time, so that no earlier save of it can land after that one.
void finish_running_saves(MainWindow& w);

// Takes in what became of a save of the log whose file is `file`: where the file is now, and
// tells the user where the log went, or, once until a save succeeds again, that it could not be
// saved and stays in memory. Returns whether it was saved.
bool take_in_save(MainWindow& w, LogFile& file, const LogSavePlan& plan,
                  const LogSaveOutcome& outcome);

// The open log has been closed and saved: a log no place took (`unsaved`) stays in memory and
// is saved again every minute.
void stop_keeping_log_file(MainWindow& w, std::optional<UnsavedLog> unsaved);

// At exit: saves the logs no place has taken yet once more, waiting for it, and tells the user
// of each that is lost.
void save_unsaved_logs_at_exit(MainWindow& w);

}  // namespace tarvik
