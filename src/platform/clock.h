#pragma once

#include <string>

namespace tarvik {

struct LocalDateTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// The local date and time, and their texts in the user's regional short-date and long-time
// formats (the clock of the connection bar shows them).
class Clock {
  public:
    virtual ~Clock() = default;
    virtual LocalDateTime now() const = 0;
    virtual std::string date_text(const LocalDateTime& when) const = 0;
    virtual std::string time_text(const LocalDateTime& when) const = 0;
};

}  // namespace tarvik
