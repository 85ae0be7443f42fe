/*
 * Decides where a log's saves go. named_log_path turns the Location text into a file path,
 * closing_name picks the name a closing log takes, and the two plans list the targets that
 * save_log_file tries in order.
 */
#include "log/log_file_plans.h"

#include <system_error>

#include "log/log_location.h"
#include "window/main_window.h"

namespace tarvik {

namespace {

std::optional<std::filesystem::path> opened_name(const MainWindow& w) {
    return named_log_path(w, w.log.log_location);
}

}  // namespace

std::optional<std::filesystem::path> named_log_path(const MainWindow& w, const std::string& text) {
    if (!location_given(w, text)) return std::nullopt;
    std::filesystem::path path(text);
    if (path.is_relative()) path = w.log_folder / path;
    std::error_code ignored;
    // is_directory's error is ignored and then reads as false, so a path that cannot be checked
    // counts as a file.
    if (!path.has_filename() || std::filesystem::is_directory(path, ignored)) return std::nullopt;
    return path;
}

std::string generated_log_name(const MainWindow& w) {
    return std::filesystem::path(log_file_name(w)).filename().string();
}

LogSavePlan keeping_plan(const MainWindow& w) {
    const LogFile& file = w.log.open_log_file;
    // A log that already has a file gets no name and no fallbacks, only its own file.
    if (file.saved) return LogSavePlan{std::nullopt, file.saved, {}};
    return closing_plan(w, file);
}

std::optional<std::filesystem::path> closing_name(const MainWindow& w, const LogFile& file) {
    // A log opened with a name keeps file.name, which is empty once a save under that name has
    // succeeded.
    if (opened_name(w)) return file.name;
    const auto typed = named_log_path(w, w.excel_address.text());
    // A typed name that is the file already saved gives no new name.
    if (typed && file.saved && *typed == file.saved->path) return std::nullopt;
    return typed;
}

LogSavePlan closing_plan(const MainWindow& w, const LogFile& file) {
    LogSavePlan plan{file.name, file.saved, {}};
    // Empty folders are skipped, so a plan has zero, one or two fallbacks.
    for (const auto& folder : {w.log_folder, w.fallback_log_folder}) {
        if (!folder.empty()) plan.fallbacks.push_back(folder / file.generated_name);
    }
    return plan;
}

}  // namespace tarvik
