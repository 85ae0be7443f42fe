#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "window/log_state.h"

namespace tarvik {

struct MainWindow;

// The file a "Location:" text names: none for an empty text, the log folder alone or a folder;
// a relative name lies in the log folder, not in whatever folder the program was started from.
std::optional<std::filesystem::path> named_log_path(const MainWindow& w, const std::string& text);

// A new log file's name in the log folder and the fallback folder: the time it was opened.
std::string generated_log_name(const MainWindow& w);

// Where the save that keeps the open log's file goes. A log with a file saves over it alone: a
// failure waits for the next save. A log without one is saved as a closed log is.
LogSavePlan keeping_plan(const MainWindow& w);

// The name the open log, closing now, is to take: the one it was opened with until a save has
// placed it; for a log opened without a name, the one typed since.
std::optional<std::filesystem::path> closing_name(const MainWindow& w, const LogFile& file);

// Where the save of a closed log goes: under its name, over its own file, then under its
// generated name in the log folder and then in the fallback folder.
LogSavePlan closing_plan(const MainWindow& w, const LogFile& file);

}  // namespace tarvik
