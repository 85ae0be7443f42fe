#include "log/log_file_keeping.h"

#include <chrono>
#include <utility>
#include <vector>

#include "log/log_file_plans.h"
#include "log/log_file_save.h"
#include "log/log_save_messages.h"
#include "platform/workbook/workbook.h"
#include "window/main_window.h"

namespace tarvik {

namespace {

// With saves taking a few seconds at most, the file is never more than a minute behind.
constexpr int save_every_seconds = 50;

struct PendingSave {
    workbook::WorkbookSnapshot book;
    LogSavePlan plan;
};

bool saves_running(const MainWindow& w) {
    return w.log.saves_in_flight.outcomes.valid();
}

void take_in_saves(MainWindow& w) {
    SavesInFlight flight = std::move(w.log.saves_in_flight);
    w.log.saves_in_flight = {};
    const std::vector<LogSaveOutcome> outcomes = flight.outcomes.get();
    std::size_t next = 0;
    if (flight.of_open_log) {
        if (take_in_save(w, w.log.open_log_file, flight.plans[next], outcomes[next])) {
            w.log.saved_writes = flight.open_log_writes;
        }
        ++next;
    }
    // The saves covered the logs unsaved when they started, which come first in the list; a log
    // kept since has no outcome yet.
    std::vector<UnsavedLog> still_unsaved;
    for (std::size_t i = 0; i < w.log.unsaved_logs.size(); ++i) {
        UnsavedLog& log = w.log.unsaved_logs[i];
        const bool saved =
            next < outcomes.size() && take_in_save(w, log.file, flight.plans[next], outcomes[next]);
        ++next;
        if (!saved) still_unsaved.push_back(std::move(log));
    }
    w.log.unsaved_logs = std::move(still_unsaved);
}

void start_saves(MainWindow& w) {
    std::vector<PendingSave> saves;
    SavesInFlight flight;
    if (w.log.log_workbook != nullptr) {
        workbook::WorkbookSnapshot book = w.log.log_workbook->snapshot();
        if (!w.log.open_log_file.saved || book.write_count() != w.log.saved_writes) {
            flight.of_open_log = true;
            flight.open_log_writes = book.write_count();
            saves.push_back({std::move(book), keeping_plan(w)});
        }
    }
    for (const UnsavedLog& log : w.log.unsaved_logs) {
        saves.push_back({log.book, closing_plan(w, log.name, log.file)});
    }
    if (saves.empty()) return;
    for (const PendingSave& save : saves) flight.plans.push_back(save.plan);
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
    if (w.log.log_workbook == nullptr && w.log.unsaved_logs.empty() && !saves_running(w)) {
        w.log.log_file_tick.set_enabled(false);
    }
}

}  // namespace

void start_keeping_log_file(MainWindow& w) {
    w.log.open_log_file = LogFile{std::nullopt, generated_log_name(w), false};
    w.log.saved_writes = 0;
    w.log.seconds_to_next_save = 1;
    w.log.log_file_tick.on_timer = [&w] { keep_log_files(w); };
    w.log.log_file_tick.set_enabled(true);
}

void keep_log_files(MainWindow& w) {
    if (saves_running(w) && w.log.saves_in_flight.outcomes.wait_for(std::chrono::seconds(0)) ==
                                std::future_status::ready) {
        take_in_saves(w);
    }
    // Saves that take longer than the interval put the next off until they have finished.
    if (--w.log.seconds_to_next_save <= 0 && !saves_running(w)) {
        w.log.seconds_to_next_save = save_every_seconds;
        start_saves(w);
    }
    stop_tick_when_idle(w);
}

void finish_running_saves(MainWindow& w) {
    if (saves_running(w)) take_in_saves(w);
}

bool take_in_save(MainWindow& w, LogFile& file, const LogSavePlan& plan,
                  const LogSaveOutcome& outcome) {
    if (outcome.saved) {
        tell_where_the_log_went(w, plan, *outcome.saved, outcome);
        if (file.saved && file.saved->path != outcome.saved->path) {
            remove_superseded_file(*file.saved);
        }
        file.saved = outcome.saved;
        file.failure_told = false;
        return true;
    }
    if (!file.failure_told) {
        tell_log_not_saved(w, plan, outcome, AfterFailure::saved_again);
        file.failure_told = true;
    }
    return false;
}

void stop_keeping_log_file(MainWindow& w, std::optional<UnsavedLog> unsaved) {
    if (unsaved) w.log.unsaved_logs.push_back(std::move(*unsaved));
    w.log.open_log_file = {};
    w.log.saved_writes = 0;
    stop_tick_when_idle(w);
}

void save_unsaved_logs_at_exit(MainWindow& w) {
    finish_running_saves(w);
    for (UnsavedLog& log : w.log.unsaved_logs) {
        const LogSavePlan plan = closing_plan(w, log.name, log.file);
        const LogSaveOutcome outcome = save_log_file(log.book, plan);
        if (outcome.saved) {
            take_in_save(w, log.file, plan, outcome);
        } else {
            tell_log_not_saved(w, plan, outcome, AfterFailure::lost);
        }
    }
    w.log.unsaved_logs.clear();
    stop_tick_when_idle(w);
}

}  // namespace tarvik
