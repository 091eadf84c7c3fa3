// The 12-hour clock text every stored and shown time uses, and reading numbers
// back from such text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace td {

// "00:30 AM", "07:30 AM", "12:15 PM", "1:05 PM", "11:59 PM".
std::string clockText(int hour, int minute);

// The number formed by the leading decimal digits of text; 0 when it begins
// with no digit. Saturates instead of overflowing on absurdly long digit runs.
int numericValue(std::string_view text);

struct ClockTime {
    int hour = 0;   // 0..23
    int minute = 0; // 0..59
    friend bool operator==(const ClockTime&, const ClockTime&) = default;
};

// Reads an alarm time text such as "09:45 AM" or "9:45 PM" (trailing blanks
// allowed): the hour before the first ':', the two characters after it as
// minutes, and the last three characters without blanks as the suffix. "12 AM"
// is hour 0; "PM" adds 12 to hours 1..11. Text without ':' gives no time.
std::optional<ClockTime> parseAlarmTime(std::string_view text);

} // namespace td
