// Date arithmetic over std::chrono's proleptic Gregorian calendar.
#include "model/dates.h"

#include <chrono>

namespace td {
namespace {

using namespace std::chrono;

// Serial 0 is this day, so 1 January 1900 is serial 2.
constexpr sys_days kEpoch = sys_days{year{1899} / December / 30};

int floorDiv(int a, int b) {
    // Division in C++ rounds towards zero: -1 / 12 is 0 with remainder -1, and the differing signs
    // take it down to -1.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

} // namespace

int dateSerial(int y, int m, int d) {
    // Normalise the month first, then let the day roll over by plain addition.
    const int m0 = m - 1;
    // Month 0 gives m0 = -1, a shift of -1 and month0 = 11: December of the year before.
    const int yearShift = floorDiv(m0, 12);
    const int month0 = m0 - yearShift * 12;
    const year_month_day first{year{y + yearShift}, month{static_cast<unsigned>(month0 + 1)},
                               day{1}};
    // Day 0 lands on the last day of the month before.
    const sys_days days = sys_days{first} + std::chrono::days{d - 1};
    return static_cast<int>((days - kEpoch).count());
}

CivilDate civilFromSerial(int serial) {
    const year_month_day ymd{kEpoch + std::chrono::days{serial}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

int weekdayOf(int serial) {
    const weekday wd{kEpoch + std::chrono::days{serial}};
    // Serial 1, a Sunday, gives 1; Saturday gives 7.
    return static_cast<int>(wd.c_encoding()) + 1; // c_encoding: 0 = Sunday
}

bool isLeapYear(int y) {
    return year{y}.is_leap();
}

int daysInMonth(int y, int m) {
    // For December this asks for month 13, which dateSerial turns into next January.
    return dateSerial(y, m + 1, 1) - dateSerial(y, m, 1);
}

int daysInMonthFourYearLeap(int y, int m) {
    // 1900 gets 29 here, but 28 from daysInMonth.
    if (m == 2)
        return y % 4 == 0 ? 29 : 28;
    if (m < 1 || m > 12)
        return 31;
    return daysInMonth(2001, m);
}

} // namespace td
