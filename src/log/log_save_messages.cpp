/*
 * Builds the warnings shown after a log save. Each warning names the plan's places and the failure
 * texts from the outcome.
 */
#include "log/log_save_messages.h"

#include <string>
#include <vector>

#include "window/main_window.h"

namespace tarvik {

namespace {

const char* const message_caption = "Measurement log";

// The place a save tries first: the log's name, else its own file.
const std::filesystem::path* first_place(const LogSavePlan& plan) {
    // A name in the box takes precedence over the log's own kept file.
    if (plan.name) return &*plan.name;
    if (plan.own) return &plan.own->path;
    return nullptr;
}

// "as A, in B nor in C": every place the plan tried.
std::string places_tried(const LogSavePlan& plan) {
    std::vector<std::string> places;
    if (plan.name) places.push_back("as " + plan.name->string());
    if (plan.own) places.push_back("as " + plan.own->path.string());
    for (const auto& fallback : plan.fallbacks)
        places.push_back("in " + fallback.parent_path().string());
    std::string text;
    for (std::size_t i = 0; i < places.size(); ++i) {
        // Example: a name and two fallbacks give "as A, in B nor in C". Two places give "as A nor
        // in B".
        if (i > 0) text += i + 1 == places.size() ? " nor " : ", ";
        text += places[i];
    }
    return text;
}

}  // namespace

void tell_where_the_log_went(MainWindow& w, const LogSavePlan& plan,
                             const workbook::SavedFile& saved, const LogSaveOutcome& outcome) {
    const std::filesystem::path* first = first_place(plan);
    // A save that landed at the first place is not reported.
    if (first != nullptr && saved.path == *first) return;
    std::string text;
    // The first place is null only when the plan has neither a name nor its own file.
    if (first == nullptr) {
        text = "The log had no file name.";
    } else if (outcome.first_failure.empty()) {
        text = "The log file " + first->string() + " exists already.";
    } else {
        text = "The log could not be saved as " + first->string() + " (" + outcome.first_failure +
               ").";
    }
    w.dialogs.warning(message_caption, text + " It was saved as " + saved.path.string() + ".");
}

void tell_log_not_saved(MainWindow& w, const LogSavePlan& plan, const LogSaveOutcome& outcome,
                        AfterFailure after) {
    std::string text =
        "The log could not be saved " + places_tried(plan) + " (" + outcome.last_failure + ")";
    // Otherwise the log is lost, unless its own file still holds the last saved state.
    if (after == AfterFailure::saved_again) {
        text += ". It stays in memory and is saved again every 50 seconds.";
    } else if (plan.own) {
        text += ". " + plan.own->path.string() + " holds it as it was last saved.";
    } else {
        text += " and is lost.";
    }
    w.dialogs.warning(message_caption, text);
}

void tell_log_saved_at_exit(MainWindow& w, const std::filesystem::path& file) {
    w.dialogs.warning(message_caption, "The log was saved as " + file.string() + ".");
}

}  // namespace tarvik
