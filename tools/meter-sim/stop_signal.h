#pragma once

namespace meter_sim {

// Makes SIGTERM and SIGINT write to a pipe and returns its read end, which stays readable
// from the first signal on, so the event loop (and a reply delay) can end on it.
int install_stop_signal_pipe();

}  // namespace meter_sim
