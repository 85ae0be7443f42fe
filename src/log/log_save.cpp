#include "log/log_save.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <string>
#include <system_error>
#include <vector>

#include "log/log_location.h"
#include "platform/workbook/application.h"
#include "window/main_window.h"

namespace tarvik {

namespace {

const char* const message_caption = "Measurement log";

struct Saved {
    std::filesystem::path path;
    std::string failure;
};

Saved save_new(workbook::Workbook& book, const std::filesystem::path& path) {
    try {
        return {book.save_as_new(path), ""};
    } catch (const std::exception& error) {
        return {"", error.what()};
    }
}

// Why nothing can be saved in `folder`, or "" when a file can be made there.
std::string folder_problem(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return "it is not a folder";
    std::string probe = (folder / ".tarvik-probe.XXXXXX").string();
    const int descriptor = ::mkstemp(probe.data());
    if (descriptor < 0) return std::error_code(errno, std::generic_category()).message();
    ::close(descriptor);
    ::unlink(probe.c_str());
    return "";
}

// The folders a log goes into when its own name cannot take it, in order, made when missing.
std::vector<std::filesystem::path> fallback_folders(const MainWindow& w) {
    std::vector<std::filesystem::path> folders;
    for (const auto& folder : {w.log_folder, w.fallback_log_folder}) {
        if (folder.empty()) continue;
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        folders.push_back(folder);
    }
    return folders;
}

std::string where_it_went(const std::optional<std::filesystem::path>& named,
                          const std::string& named_failure, const Saved& saved) {
    std::string text;
    if (!named) {
        text = "The log had no file name.";
    } else if (named_failure.empty()) {
        text = "The log file " + named->string() + " exists already.";
    } else {
        text = "The log could not be saved as " + named->string() + " (" + named_failure + ").";
    }
    return text + " It was saved as " + saved.path.string() + ".";
}

void save_log(MainWindow& w) {
    workbook::Workbook& book = *w.log.log_workbook;
    std::optional<std::filesystem::path> named = named_log_path(w, w.log.log_location);
    // A workbook opened with no name takes the one typed since.
    if (!named) named = named_log_path(w, w.excel_address.text());
    std::string named_failure;
    if (named) {
        const Saved saved = save_new(book, *named);
        if (saved.failure.empty()) {
            if (saved.path != *named) {
                w.dialogs.warning(message_caption, where_it_went(named, "", saved));
            }
            return;
        }
        named_failure = saved.failure;
    }
    std::string last_failure = named_failure;
    const std::string generated = std::filesystem::path(log_file_name(w)).filename().string();
    for (const std::filesystem::path& folder : fallback_folders(w)) {
        const Saved saved = save_new(book, folder / generated);
        if (saved.failure.empty()) {
            w.dialogs.warning(message_caption, where_it_went(named, named_failure, saved));
            return;
        }
        last_failure = saved.failure;
    }
    w.dialogs.warning(message_caption, "The log could not be saved in " + w.log_folder.string() +
                                           " nor in " + w.fallback_log_folder.string() + " (" +
                                           last_failure + ") and is lost.");
}

}  // namespace

std::optional<std::filesystem::path> named_log_path(const MainWindow& w, const std::string& text) {
    if (text.empty() || text == log_folder_text(w)) return std::nullopt;
    std::filesystem::path path(text);
    if (path.is_relative()) path = w.log_folder / path;
    std::error_code ignored;
    if (!path.has_filename() || std::filesystem::is_directory(path, ignored)) return std::nullopt;
    return path;
}

void check_log_destination(MainWindow& w) {
    const auto named = named_log_path(w, w.log.log_location);
    const std::filesystem::path folder = named ? named->parent_path() : w.log_folder;
    const std::string problem = folder_problem(folder);
    if (problem.empty()) return;
    std::string instead;
    for (const std::filesystem::path& fallback : fallback_folders(w)) {
        if (folder_problem(fallback).empty()) {
            instead = " It will be saved in " + fallback.string() + " instead.";
            break;
        }
    }
    if (instead.empty()) instead = " No other folder can take it either.";
    w.dialogs.warning(message_caption, "The log cannot be saved in " + folder.string() + " (" +
                                           problem + ")." + instead);
}

void save_and_quit_log(MainWindow& w) {
    w.log.log_worksheet = nullptr;
    save_log(w);
    w.log.log_workbook = nullptr;
    w.log.excel_application->quit();
    w.log.excel_application.reset();
}

}  // namespace tarvik
