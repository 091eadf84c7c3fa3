// Test helper: day files written as the calendar saves them, from a short list
// of items, for core and window tests alike.
#pragma once

#include <string>
#include <vector>

namespace tdtest {

// One item of a day. Fields left out take the values of a plain timed item
// without an alarm.
struct DayItem {
    std::string times = "07:30 AM"; // "09:00 AM" or "09:00 AM - 10:00 AM"
    int icon = 0;
    bool alarmOn = false;
    std::string alarmTime = ""; // as stored: 8 characters, padded with blanks
    int alarmAdjust = 0;        // minutes before the start
    std::string note = "";
};

// The bytes of a day file holding the items in order, one record each.
std::string dayFileBytes(const std::vector<DayItem>& items);
// Writes <dataPath>/<date>.cdy with the items.
void writeDayFile(const std::string& dataPath, int date, const std::vector<DayItem>& items);

} // namespace tdtest
