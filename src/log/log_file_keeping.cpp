#include "log/log_file_keeping.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <utility>
#include <vector>

#include "log/log_file_plans.h"
#include "log/log_file_save.h"
#include "log/log_location.h"
#include "log/log_save_messages.h"
#include "platform/workbook/workbook.h"
#include "window/main_window.h"

namespace tarvik {

namespace {

// With saves taking a few seconds at most, the file is never more than a minute behind.
constexpr int save_every_seconds = 50;

// At exit a log no place takes is told lost, not that it is saved again.
enum class FailureTold { now, at_exit };

struct PendingSave {
    workbook::WorkbookSnapshot book;
    LogSavePlan plan;
};

bool saves_running(const MainWindow& w) {
    return w.log.saves_in_flight.outcomes.valid();
}

// A save put the last log opened, open or just closed, elsewhere than the "Location:" box says
// (its name was taken, its folder could not take it, or the box named a folder): the box shows
// where it is. A box left empty or holding the log folder alone stays so, for closing the window
// to ask for a name; so does a name typed there for the next log. Whether CONNECT keeps the
// box's name, and the status box, stay as they were.
void show_where_the_log_is(MainWindow& w, const LogFile& file) {
    if (file.number != w.log.logs_opened || !file.saved) return;
    if (w.excel_address.text() != w.log.log_location || !location_given(w, w.log.log_location)) {
        return;
    }
    if (named_log_path(w, w.log.log_location) == file.saved->path) return;
    const bool name_kept = w.log.log_name_edited;
    const bool status_shown = w.ipaddress_check_for_3x.visible();
    w.log.log_location = file.saved->path.string();
    w.excel_address.set_text(w.log.log_location);
    w.log.log_name_edited = name_kept;
    w.ipaddress_check_for_3x.set_visible(status_shown);
}

// Takes in what became of a save of the log whose file is `file`: where the file is now, and
// tells the user where the log went, or, once until a save succeeds again, that it could not be
// saved and stays in memory. Returns whether it was saved.
bool take_in_save(MainWindow& w, LogFile& file, const LogSavePlan& plan,
                  const LogSaveOutcome& outcome, FailureTold told) {
    if (outcome.saved) {
        tell_where_the_log_went(w, plan, *outcome.saved, outcome);
        if (file.saved && file.saved->path != outcome.saved->path) {
            remove_superseded_file(*file.saved);
        }
        file.saved = outcome.saved;
        if (file.name == plan.name) file.name.reset();
        file.failure_told = false;
        return true;
    }
    if (told == FailureTold::now && !file.failure_told) {
        tell_log_not_saved(w, plan, outcome, AfterFailure::saved_again);
        file.failure_told = true;
    }
    return false;
}

// Returns the files of the closed logs whose last save it took in.
std::vector<std::filesystem::path> take_in_saves(MainWindow& w, FailureTold told) {
    std::vector<std::filesystem::path> closed_logs_saved;
    SavesInFlight flight = std::move(w.log.saves_in_flight);
    w.log.saves_in_flight = {};
    const std::vector<LogSaveOutcome> outcomes = flight.outcomes.get();
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const SaveInFlight& save = flight.saves[i];
        if (!save.of_closed_log && save.log == w.log.open_log_file.number) {
            if (take_in_save(w, w.log.open_log_file, save.plan, outcomes[i], told)) {
                w.log.saved_writes = flight.open_log_writes;
                show_where_the_log_is(w, w.log.open_log_file);
            }
            continue;
        }
        // A closed log: a save of it from while it was open tells where its file is now, and
        // only the save of it as it closed ends its keeping.
        std::vector<ClosedLog>& closed = w.log.closed_logs;
        const auto found =
            std::ranges::find(closed, save.log, [](const ClosedLog& c) { return c.file.number; });
        if (found == closed.end()) continue;
        if (!take_in_save(w, found->file, save.plan, outcomes[i], told)) continue;
        show_where_the_log_is(w, found->file);
        if (!save.of_closed_log) continue;
        closed_logs_saved.push_back(found->file.saved->path);
        closed.erase(found);
    }
    return closed_logs_saved;
}

void start_saves(MainWindow& w) {
    w.log.seconds_to_next_save = save_every_seconds;
    std::vector<PendingSave> saves;
    SavesInFlight flight;
    if (w.log.log_workbook != nullptr) {
        workbook::WorkbookSnapshot book = w.log.log_workbook->snapshot();
        if (!w.log.open_log_file.saved || book.write_count() != w.log.saved_writes) {
            flight.open_log_writes = book.write_count();
            flight.saves.push_back({w.log.open_log_file.number, false, keeping_plan(w)});
            saves.push_back({std::move(book), flight.saves.back().plan});
        }
    }
    for (const ClosedLog& log : w.log.closed_logs) {
        flight.saves.push_back({log.file.number, true, closing_plan(w, log.file)});
        saves.push_back({log.book, flight.saves.back().plan});
    }
    if (saves.empty()) return;
    flight.outcomes = w.log.save_thread.post([saves = std::move(saves)] {
        std::vector<LogSaveOutcome> outcomes;
        for (const PendingSave& save : saves) {
            outcomes.push_back(save_log_file(save.book, save.plan));
        }
        return outcomes;
    });
    w.log.saves_in_flight = std::move(flight);
}

void stop_tick_when_idle(MainWindow& w) {
    if (w.log.log_workbook == nullptr && w.log.closed_logs.empty() && !saves_running(w)) {
        w.log.log_file_tick.set_enabled(false);
    }
}

}  // namespace

void start_keeping_log_file(MainWindow& w) {
    w.log.open_log_file = LogFile{++w.log.logs_opened, named_log_path(w, w.log.log_location),
                                  std::nullopt, generated_log_name(w)};
    w.log.saved_writes = 0;
    w.log.seconds_to_next_save = 1;
    w.log.log_file_tick.on_timer = [&w] { keep_log_files(w); };
    w.log.log_file_tick.set_enabled(true);
}

void keep_log_files(MainWindow& w) {
    if (saves_running(w) && w.log.saves_in_flight.outcomes.wait_for(std::chrono::seconds(0)) ==
                                std::future_status::ready) {
        take_in_saves(w, FailureTold::now);
    }
    // Saves that take longer than the interval put the next off until they have finished.
    if (--w.log.seconds_to_next_save <= 0 && !saves_running(w)) start_saves(w);
    stop_tick_when_idle(w);
}

void keep_closed_log(MainWindow& w, ClosedLog log) {
    w.log.closed_logs.push_back(std::move(log));
    w.log.open_log_file = {};
    w.log.saved_writes = 0;
    w.log.seconds_to_next_save = 0;
    if (!saves_running(w)) start_saves(w);
}

std::vector<std::filesystem::path> save_closed_logs_at_exit(MainWindow& w) {
    std::vector<std::filesystem::path> saved;
    if (saves_running(w)) saved = take_in_saves(w, FailureTold::at_exit);
    for (ClosedLog& log : w.log.closed_logs) {
        const LogSavePlan plan = closing_plan(w, log.file);
        const LogSaveOutcome outcome = save_log_file(log.book, plan);
        if (outcome.saved) {
            take_in_save(w, log.file, plan, outcome, FailureTold::at_exit);
            saved.push_back(outcome.saved->path);
        } else {
            tell_log_not_saved(w, plan, outcome, AfterFailure::lost);
        }
    }
    w.log.closed_logs.clear();
    stop_tick_when_idle(w);
    return saved;
}

}  // namespace tarvik
