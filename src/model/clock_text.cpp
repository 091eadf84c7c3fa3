// Clock text building and reading.
#include "model/clock_text.h"

#include <climits>

namespace td {

// Morning hours keep two digits and afternoon hours do not: 9 and 5 give "09:05 AM", 21 and 5 give
// "9:05 PM". Expects an hour of 0 to 23.
std::string clockText(int hour, int minute) {
    auto two = [](int v) {
        std::string s = std::to_string(v);
        return v < 10 ? "0" + s : s;
    };
    if (hour < 12)
        return two(hour) + ":" + two(minute) + " AM";
    if (hour == 12)
        return "12:" + two(minute) + " PM";
    return std::to_string(hour - 12) + ":" + two(minute) + " PM";
}

int numericValue(std::string_view text) {
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        // The wider type holds INT_MAX * 10 + 9, so testing after the step is early enough.
        value = value * 10 + (c - '0');
        if (value > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(value);
}

std::optional<ClockTime> parseAlarmTime(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    int hour = numericValue(text.substr(0, colon));
    // "9:5 PM" passes "5 " here, and reading stops at the blank with 5.
    const int minute = numericValue(text.substr(colon + 1, 2));
    std::string suffix;
    const std::string_view tail = text.size() >= 3 ? text.substr(text.size() - 3) : text;
    for (char c : tail)
        if (c != ' ')
            suffix += c;
    // 12 PM matches neither branch and stays 12.
    if (suffix == "AM" && hour == 12)
        hour = 0;
    else if (suffix == "PM" && hour >= 1 && hour <= 11)
        hour += 12;
    return ClockTime{hour, minute};
}

} // namespace td
