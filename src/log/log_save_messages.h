#pragma once

#include <filesystem>

#include "platform/workbook/atomic_file.h"
#include "window/log_state.h"

namespace tarvik {

struct MainWindow;

// What the user is told when a save of a log failed: that the log stays in memory and is saved
// again, or, at exit, that it is lost.
enum class AfterFailure { saved_again, lost };

// Tells the user where a log went when its save put it elsewhere than the plan's first place:
// beside a name that is taken, or under a generated name.
void tell_where_the_log_went(MainWindow& w, const LogSavePlan& plan,
                             const workbook::SavedFile& saved, const LogSaveOutcome& outcome);

// Tells the user that no place of the plan could take the log, and what follows.
void tell_log_not_saved(MainWindow& w, const LogSavePlan& plan, const LogSaveOutcome& outcome,
                        AfterFailure after);

// Tells the user where a log saved as the program ends went.
void tell_log_saved_at_exit(MainWindow& w, const std::filesystem::path& file);

}  // namespace tarvik
