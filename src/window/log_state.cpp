/*
 * Constructs LogState with a 1000 ms log file tick, and destroys it where workbook::Application is
 * complete.
 */
#include "window/log_state.h"

#include "platform/workbook/application.h"

namespace tarvik {

LogState::LogState(Scheduler& scheduler) : log_file_tick(scheduler, 1000, false) {}

LogState::~LogState() = default;

}  // namespace tarvik
