#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tarvik {

struct MainWindow;

// The file a "Location:" text names: none for an empty text, the log folder alone or a folder;
// a relative name lies in the log folder, not in whatever folder the program was started from.
std::optional<std::filesystem::path> named_log_path(const MainWindow& w, const std::string& text);

// When the workbook just opened cannot be saved where it is headed (its folder missing, a file,
// or not writable), says so at once and where it will go instead.
void check_log_destination(MainWindow& w);

// Saves the open log workbook under the name it was opened or rotated with, then quits the
// spreadsheet application and releases its objects. A log never replaces a file: a name that is
// taken gets "_1", "_2" ... before its extension. With no name, or when that save fails, the log
// goes under a generated name into the log folder, then into the fallback folder; a message box
// tells the user where it went, or that no place could hold it.
void save_and_quit_log(MainWindow& w);

}  // namespace tarvik
