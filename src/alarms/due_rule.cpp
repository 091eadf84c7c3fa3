// The alarm's due rule.
#include "alarms/due_rule.h"

#include <algorithm>
#include <climits>

#include "model/clock_text.h"

namespace td {

std::optional<DueMinute> slotDueMinute(const AlarmTable& table, const AlarmMarks& marks, int slot) {
    if (slot < 0 || slot >= std::min(table.count, kScheduleSlots) ||
        table.entries[slot].alarmOn == 0)
        return std::nullopt;
    const auto alarm = parseAlarmTime(table.entries[slot].alarmTimeText);
    if (!alarm)
        return std::nullopt;
    if (!snoozePending(marks, slot))
        return DueMinute{alarm->hour, alarm->minute};
    // The snooze counts from the original alarm time; minutes of 60 and more
    // carry into the following hours, which may lie past the end of the day.
    const long long minutes = static_cast<long long>(alarm->minute) + marks.snoozeMinutes[slot];
    const long long hour = std::min<long long>(alarm->hour + minutes / 60, INT_MAX);
    return DueMinute{static_cast<int>(hour), static_cast<int>(minutes % 60)};
}

std::vector<WaitingSlot> waitingSlots(const AlarmTable& table, const AlarmMarks& marks) {
    std::vector<WaitingSlot> waiting;
    const int count = std::clamp(table.count, 0, kScheduleSlots);
    for (int s = 0; s < count; ++s) {
        // A fired slot has had its minute, unless a pending snooze moved it.
        if (marks.firedMark[s] && !snoozePending(marks, s))
            continue;
        const auto due = slotDueMinute(table, marks, s);
        if (!due)
            continue;
        std::optional<int> minuteOfDay;
        if (due->hour >= 0 && due->hour <= 23 && due->minute >= 0 && due->minute <= 59)
            minuteOfDay = due->hour * 60 + due->minute;
        waiting.push_back({s, *due, minuteOfDay});
    }
    return waiting;
}

} // namespace td
