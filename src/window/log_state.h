#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/scheduler.h"
#include "platform/timer.h"
#include "platform/workbook/atomic_file.h"
#include "platform/workbook/save_thread.h"
#include "platform/workbook/workbook_snapshot.h"

namespace tarvik {

namespace workbook {
class Application;
class Workbook;
class Worksheet;
}  // namespace workbook

// Where one save of a log tries to put it, in this order.
struct LogSavePlan {
    // A name it takes, or the first free "_1", "_2" ... beside it.
    std::optional<std::filesystem::path> name;
    // The file an earlier save of it wrote, saved over while it is still that file.
    std::optional<workbook::SavedFile> own;
    // Generated names in the log folder and the fallback folder, taken as `name` is.
    std::vector<std::filesystem::path> fallbacks;
};

// What became of one save of a log.
struct LogSaveOutcome {
    std::optional<workbook::SavedFile> saved;
    // Why the plan's name (or, with none, its own file) could not take it; "" when it took it.
    std::string first_failure;
    std::string last_failure;
};

// The file of one log: where it is on disk, and what the user has been told of it.
struct LogFile {
    // Tells the logs apart, so that the outcome of a save finds its log after the log has closed.
    int number = 0;
    // A name no save has placed it by yet: the one it was opened with, or one typed for it by
    // the time it closed.
    std::optional<std::filesystem::path> name;
    // Written by the log's last save that succeeded; later saves go over it.
    std::optional<workbook::SavedFile> saved;
    // Its name in the log folder or the fallback folder, from when it was opened.
    std::string generated_name;
    // Told that it cannot be saved: not told again until a save of it succeeds.
    bool failure_told = false;
};

// A closed log whose file is not saved yet: its last save has not run, or no place took it. It
// stays in memory and is saved again every 50 seconds.
struct ClosedLog {
    workbook::WorkbookSnapshot book;
    LogFile file;
};

// One save running on the save thread: of which log, of its workbook as it was closed or as it
// stood while open, and where it tries to put it.
struct SaveInFlight {
    int log = 0;
    bool of_closed_log = false;
    LogSavePlan plan;
};

// Saves running on the save thread, one outcome each in the order of `saves`.
struct SavesInFlight {
    std::future<std::vector<LogSaveOutcome>> outcomes;
    std::vector<SaveInFlight> saves;
    // Writes the open log had when its save started.
    std::size_t open_log_writes = 0;
};

// A calendar day: the one a workbook was opened on.
struct LogDay {
    int year = 0;
    int month = 0;
    int day = 0;
    static LogDay of(const LocalDateTime& when) { return {when.year, when.month, when.day}; }
    friend bool operator==(const LogDay&, const LogDay&) = default;
};

// The measurement log: the open workbook, where the next row goes, the state of its hourly and
// midnight rotations, and the file kept of it on disk.
struct LogState {
    explicit LogState(Scheduler& scheduler);
    LogState(const LogState&) = delete;
    LogState& operator=(const LogState&) = delete;
    ~LogState();

    // The application owns the workbook, the workbook its worksheets.
    std::unique_ptr<workbook::Application> excel_application;
    workbook::Workbook* log_workbook = nullptr;
    workbook::Worksheet* log_worksheet = nullptr;
    // The "Location:" text the open workbook was opened or rotated with: where it is saved.
    std::string log_location;

    double log_row = 0;
    std::int32_t log_sheet_index = 0;
    // Wider than a 16-bit integer: an hour of scans numbers past 32,767.
    std::int32_t query_number = 0;

    bool log_closed = false;
    bool log_connection_active = false;
    bool log_name_edited = false;
    bool log_workbook_needed = false;
    bool log_rollover_guard = false;
    // The day the open workbook was opened on, which its generated name carries: a row of a
    // later day goes to a workbook of its own day.
    LogDay log_day;
    std::uint8_t hour_tick_count = 0;
    bool rotation_requested = false;

    // The open workbook's file, saved again whenever it has changed, so that it is never more
    // than a minute behind.
    LogFile open_log_file;
    int logs_opened = 0;
    // Writes the open workbook had when its file was last saved.
    std::size_t saved_writes = 0;
    std::vector<ClosedLog> closed_logs;
    // Every second while a log is open or a closed one unsaved: takes in the saves that have
    // finished and starts the next when their time has come.
    Timer log_file_tick;
    int seconds_to_next_save = 0;
    SavesInFlight saves_in_flight;
    // Last, so that it is dropped first: it waits for the saves still running.
    workbook::SaveThread save_thread;
};

}  // namespace tarvik
