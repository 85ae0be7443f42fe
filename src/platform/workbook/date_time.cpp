/*
 * Converts dates to and from day numbers counted from 1899-12-30 through std::chrono's civil
 * calendar, and times of day to and from seconds since midnight. Only the two conversions to
 * numbers check their input; the two back from numbers accept any value.
 */
#include "platform/workbook/date_time.h"

#include <chrono>
#include <stdexcept>

namespace tarvik::workbook {

namespace {

// The epoch lies two days before 1900-01-01, so that date is serial day 2.
constexpr std::chrono::sys_days serial_epoch{std::chrono::year{1899} / 12 / 30};

}  // namespace

std::uint32_t serial_day(Date date) {
    const std::chrono::year_month_day ymd{std::chrono::year{date.year},
                                          std::chrono::month{static_cast<unsigned>(date.month)},
                                          std::chrono::day{static_cast<unsigned>(date.day)}};
    // ok() rejects dates such as 1900-02-29 that the separate field checks let through.
    if (date.year < 1900 || date.year > 9999 || date.month < 1 || date.day < 1 || !ymd.ok()) {
        throw std::invalid_argument("not a date between 1900 and 9999");
    }
    return static_cast<std::uint32_t>((std::chrono::sys_days{ymd} - serial_epoch).count());
}

Date date_from_serial_day(std::uint32_t serial) {
    const std::chrono::year_month_day ymd{serial_epoch + std::chrono::days{serial}};
    return Date{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

std::uint32_t second_of_day(TimeOfDay time) {
    if (time.hour < 0 || time.hour > 23 || time.minute < 0 || time.minute > 59 || time.second < 0 ||
        time.second > 59) {
        throw std::invalid_argument("not a time of day between 00:00:00 and 23:59:59");
    }
    // For example, 13:05:09 gives 46800 + 300 + 9 = 47109.
    return static_cast<std::uint32_t>(time.hour * 3600 + time.minute * 60 + time.second);
}

TimeOfDay time_from_second_of_day(std::uint32_t second) {
    const int s = static_cast<int>(second);
    // The inverse of second_of_day: 47109 gives hour 13, minute 785 % 60 = 5 and second 9. A value
    // past 86399 yields an hour above 23, with no check.
    return TimeOfDay{s / 3600, s / 60 % 60, s % 60};
}

}  // namespace tarvik::workbook
