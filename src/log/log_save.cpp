#include "log/log_save.h"

#include <exception>
#include <string>
#include <system_error>

#include "log/log_location.h"
#include "platform/workbook/application.h"
#include "window/main_window.h"

namespace tarvik {

namespace {

const char* const message_caption = "Measurement log";

bool saved_as(workbook::Workbook& book, const std::filesystem::path& path) {
    try {
        book.save_as(path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string fallback_message(const std::string& named, bool saved,
                             const std::filesystem::path& fallback, const std::string& folder) {
    std::string text = named.empty() ? "The log had no file name."
                                     : "The log could not be saved as " + named + ".";
    if (saved) return text + " It was saved as " + fallback.string() + ".";
    return text + " It could not be saved in " + folder + " either, and is lost.";
}

void save_log(MainWindow& w) {
    const std::string& box = w.excel_address.text();
    const std::string folder = log_folder_text(w);
    std::error_code ignored;
    const bool named =
        !box.empty() && box != folder && !std::filesystem::is_directory(box, ignored);
    if (named && saved_as(*w.log.log_workbook, unused_log_path(box))) return;

    std::filesystem::create_directories(w.log_folder, ignored);
    const std::filesystem::path fallback = unused_log_path(log_file_name(w));
    const bool saved = saved_as(*w.log.log_workbook, fallback);
    w.dialogs.warning(message_caption, fallback_message(named ? box : "", saved, fallback, folder));
}

}  // namespace

std::filesystem::path unused_log_path(const std::filesystem::path& path) {
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored)) return path;
    const std::filesystem::path stem = path.parent_path() / path.stem();
    const std::string extension = path.extension().string();
    for (int n = 1;; ++n) {
        std::filesystem::path candidate = stem;
        candidate += "_" + std::to_string(n) + extension;
        if (!std::filesystem::exists(candidate, ignored)) return candidate;
    }
}

void save_and_quit_log(MainWindow& w) {
    w.log.log_worksheet = nullptr;
    save_log(w);
    w.log.log_workbook = nullptr;
    w.log.excel_application->quit();
    w.log.excel_application.reset();
}

}  // namespace tarvik
