#pragma once

#include <cstdint>

namespace tarvik::workbook {

struct Date {
    int year;
    int month;
    int day;

    bool operator==(const Date&) const = default;
};

struct TimeOfDay {
    int hour;
    int minute;
    int second;

    bool operator==(const TimeOfDay&) const = default;
};

// Spreadsheet date numbers count days from 1899-12-30, so 1900-03-01 is day 61 as in Excel.
// Throws std::invalid_argument for a date that does not exist or lies outside 1900..9999.
std::uint32_t serial_day(Date date);
Date date_from_serial_day(std::uint32_t serial);

// Throws std::invalid_argument outside 00:00:00 .. 23:59:59.
std::uint32_t second_of_day(TimeOfDay time);
TimeOfDay time_from_second_of_day(std::uint32_t second);

}  // namespace tarvik::workbook
