#include "qt/qt_scheduler.h"

namespace tarvik::qt {

Scheduler::Token QtScheduler::start_repeating(int interval_ms, std::function<void()> tick) {
    auto timer = std::make_unique<QTimer>();
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(interval_ms);
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(), std::move(tick));
    timer->start();
    const Token token = next_token_++;
    timers_.emplace(token, std::move(timer));
    return token;
}

void QtScheduler::cancel(Token token) {
    const auto found = timers_.find(token);
    if (found == timers_.end()) return;
    // The timer may be cancelled from inside its own tick: let Qt delete it afterwards.
    found->second->stop();
    found->second.release()->deleteLater();
    timers_.erase(found);
}

}  // namespace tarvik::qt
