#pragma once

#include <filesystem>
#include <vector>

#include "window/log_state.h"

namespace tarvik {

struct MainWindow;

// Starts keeping a newly opened log's file on disk: saved a second after it opens, then every
// 50 s whenever it has changed, so that the file is never more than a minute behind. The saves
// run on the save thread from a snapshot, so the window never waits for one.
void start_keeping_log_file(MainWindow& w);

// The tick of log_file_tick: takes in the saves that have finished and starts the next ones
// when they are due, those of the closed logs included.
void keep_log_files(MainWindow& w);

// The open log has closed: its last save starts on the save thread at once, or as soon as the
// saves running have been taken in. Until a save of it succeeds it stays in memory and is saved
// again every 50 s.
void keep_closed_log(MainWindow& w, ClosedLog log);

// At exit: waits for the saves running, saves the closed logs no place has taken yet once more,
// waiting for it, and tells the user of each that is lost. Returns the files the closed logs
// whose last save ended here went to.
std::vector<std::filesystem::path> save_closed_logs_at_exit(MainWindow& w);

}  // namespace tarvik
