/*
 * Runs a LogSavePlan against a workbook snapshot and stops at the first target that takes it. It
 * records the text of the first and the last failure.
 */
#include "log/log_file_save.h"

#include <exception>
#include <system_error>

namespace tarvik {

namespace {

// Turns any std::exception from the save into last_failure and a false return.
template <typename Save>
bool try_save(LogSaveOutcome& outcome, Save save) {
    try {
        outcome.saved = save();
        return true;
    } catch (const std::exception& error) {
        outcome.last_failure = error.what();
        return false;
    }
}

}  // namespace

LogSaveOutcome save_log_file(const workbook::WorkbookSnapshot& book, const LogSavePlan& plan) {
    LogSaveOutcome outcome;
    if (plan.name) {
        if (try_save(outcome, [&] { return book.save_as_new(*plan.name); })) return outcome;
        // first_failure is the failure of the first step tried: the name when there is one,
        // otherwise the own file.
        outcome.first_failure = outcome.last_failure;
    }
    if (plan.own) {
        if (try_save(outcome, [&] { return book.save_over(*plan.own); })) return outcome;
        if (!plan.name) outcome.first_failure = outcome.last_failure;
    }
    for (const std::filesystem::path& fallback : plan.fallbacks) {
        std::error_code ignored;
        // An error making the folder is ignored, so the save attempt that follows reports the
        // failure.
        std::filesystem::create_directories(fallback.parent_path(), ignored);
        if (try_save(outcome, [&] { return book.save_as_new(fallback); })) return outcome;
    }
    return outcome;
}

void remove_superseded_file(const workbook::SavedFile& superseded) {
    // Comparing identities leaves a file alone when something else has since taken that path.
    if (workbook::identity_of(superseded.path) != superseded.identity) return;
    std::error_code ignored;
    std::filesystem::remove(superseded.path, ignored);
}

}  // namespace tarvik
