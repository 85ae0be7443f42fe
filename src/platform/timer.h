#pragma once

#include <functional>

#include "platform/scheduler.h"

namespace tarvik {

// A window timer. Enabling an enabled timer changes nothing; setting the interval restarts the
// count; a disabled timer or one with interval 0 never fires; a tick never runs inside another
// tick of the same timer.
class Timer {
  public:
    Timer(Scheduler& scheduler, int design_interval_ms, bool design_enabled);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer();

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    int interval() const { return interval_ms_; }
    void set_interval(int interval_ms);

    std::function<void()> on_timer;

  private:
    void arm();
    void disarm();
    void fire();

    Scheduler& scheduler_;
    int interval_ms_;
    bool enabled_ = false;
    bool running_ = false;
    bool armed_ = false;
    Scheduler::Token token_ = 0;
};

}  // namespace tarvik
