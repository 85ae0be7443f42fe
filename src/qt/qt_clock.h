#pragma once

#include "platform/clock.h"

namespace tarvik::qt {

// The system's local time, with the regional short-date and long-time formats.
class QtClock : public Clock {
  public:
    LocalDateTime now() const override;
    std::string date_text(const LocalDateTime& when) const override;
    std::string time_text(const LocalDateTime& when) const override;
};

}  // namespace tarvik::qt
