/*
 * Each started timer is owned here under its token.
 */
#pragma once

#include <QTimer>
#include <map>
#include <memory>

#include "platform/scheduler.h"

namespace tarvik::qt {

// Timers on Qt's event loop.
class QtScheduler : public Scheduler {
  public:
    Token start_repeating(int interval_ms, std::function<void()> tick) override;
    void cancel(Token token) override;

  private:
    // Tokens increase from 1 and are never reused.
    std::map<Token, std::unique_ptr<QTimer>> timers_;
    Token next_token_ = 1;
};

}  // namespace tarvik::qt
