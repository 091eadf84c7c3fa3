// The day overview's months, rows and layouts.
#include "overview/overview_rules.h"

#include <algorithm>

#include "model/dates.h"
#include "model/names_and_colours.h"

namespace td {

int overviewMonthLength(int year, int month) {
    return daysInMonth(year, month);
}

// Works on a copy and wraps the month before touching the year, so at either end of the calendar
// the month still turns while the year stays put. A direction of 0 counts as a step back.
OverviewMonth stepOverviewMonth(OverviewMonth from, int direction) {
    OverviewMonth to = from;
    if (direction > 0) {
        to.month = from.month + 1;
        if (to.month > 12) {
            to.month = 1;
            if (to.year < kLastCalendarYear)
                ++to.year;
        }
    } else {
        to.month = from.month - 1;
        if (to.month < 1) {
            to.month = 12;
            if (to.year > kFirstCalendarYear)
                --to.year;
        }
    }
    return to;
}

OverviewRow overviewRow(const TableSlot& slot) {
    OverviewRow row;
    const std::string& times = slot.itemTimesText;
    row.startText = times.substr(0, 8);
    // Returning here leaves shown false though startText is already set, so shown decides, not the
    // text. Empty times pass this test and give a visible row with blank times.
    if (!row.startText.empty() && row.startText.front() > '9')
        return row;
    // The length test keeps substr from throwing when the dash is the last character. "10:00 AM -
    // 11:30 AM" has its dash at 9, so the end time starts at 11.
    if (const auto dash = times.find('-'); dash != std::string::npos && dash + 2 <= times.size())
        row.endText = times.substr(dash + 2);
    row.iconIndex = slot.iconIndex;
    row.alarmOn = slot.alarmOn != 0;
    row.noteText = slot.noteText;
    row.shown = true;
    return row;
}

std::array<OverviewRow, kScheduleSlots> overviewRows(const OverviewTable& table) {
    std::array<OverviewRow, kScheduleSlots> rows{};
    // Bounds the index into both arrays; rows from count on keep their defaults and stay hidden.
    const int count = std::clamp(table.count, 0, kScheduleSlots);
    for (int i = 0; i < count; ++i)
        rows[i] = overviewRow(table.entries[i]);
    return rows;
}

int overviewLastRow(const OverviewTable& table) {
    // Counts slots, not visible rows: the last one may itself be hidden.
    return std::clamp(table.count, 0, kScheduleSlots) - 1;
}

std::string overviewCaption(int year, int month, int day) {
    const std::string name = month >= 1 && month <= 12 ? monthNames[month] : std::string();
    return "Schedule for - " + name + " " + std::to_string(day) + ", " + std::to_string(year);
}

OverviewLayout overviewLayout(bool compact, int lastRow, int screenHeight) {
    OverviewLayout layout;
    if (compact) {
        // Values follow the member order of OverviewLayout. At a screenHeight of 16200 the panel
        // is 32400 high, but scrollMax stops at 32000.
        layout = {345,           255,
                  true,          2 * screenHeight,
                  lastRow >= 22, std::min(2 * screenHeight, kOverviewScrollLimit),
                  345,           172};
    } else {
        layout = {690,           630,
                  false,         5 * screenHeight,
                  lastRow >= 10, std::min(3 * screenHeight, kOverviewScrollLimit),
                  1380,          690};
    }
    return layout;
}

} // namespace td
