// Calendar dates as day numbers counted from 30 December 1899 (day 0).
#pragma once

namespace td {

struct CivilDate {
    int year = 1899;
    int month = 12; // 1..12
    int day = 30;   // 1..31
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// Day number of a date. Months and days outside their range roll over into the
// neighbouring months and years (month 13 of 1999 is January 2000, day 0 is the
// last day of the month before), as the program's callers expect.
int dateSerial(int year, int month, int day);
CivilDate civilFromSerial(int serial);

// Weekday of a day number: 1 = Sunday .. 7 = Saturday.
int weekdayOf(int serial);
bool isLeapYear(int year);
int daysInMonth(int year, int month);
// Days of a month as the To Do window's day slider and the special events
// window's day-of-month calendar count them: February has 29 days in every
// year divisible by 4 (1900 included) and 28 otherwise; a month outside 1..12
// has 31.
int daysInMonthFourYearLeap(int year, int month);

// The range of days the calendar offers: 1 January 1897 .. 31 December 2097.
inline constexpr int kFirstCalendarYear = 1897;
inline constexpr int kLastCalendarYear = 2097;

} // namespace td
