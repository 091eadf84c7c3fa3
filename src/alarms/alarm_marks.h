// The alarm monitor's per-slot marks. They belong to slot numbers, not items,
// and live for the whole run, across unloading and loading of the alarm window.
#pragma once

#include <array>
#include <compare>
#include <optional>
#include <string>
#include <vector>

#include "model/schedule.h"

namespace td {

// One minute of the local clock: the dateSerial of the day and the minute of
// that day, 0..1439.
struct LocalMinute {
    int date = 0;
    int minuteOfDay = 0;
    friend auto operator<=>(const LocalMinute&, const LocalMinute&) = default;
};

// An alarm answered (OK, "Schedule", or a snooze choice that lets the next one
// come): the minute it was shown in, the slot it was shown for and the item
// there, known by its times and its alarm time as the table held them.
struct AnsweredAlarm {
    LocalMinute minute;
    int slot = 0;
    std::string itemTimesText;
    std::string alarmTimeText;
    friend bool operator==(const AnsweredAlarm&, const AnsweredAlarm&) = default;
};

struct AlarmMarks {
    std::array<bool, kScheduleSlots> firedMark{};  // shown for its current due time
    std::array<bool, kScheduleSlots> snoozeDone{}; // the snoozed alarm has come
    SnoozeTable snoozeMinutes{};                   // 0, 5, 10 or 15

    // For telling missed alarms once: the local minute of the monitor's last
    // tick in this run (none before its first), and per slot the due minute
    // last told as missed.
    std::optional<LocalMinute> lastTickMinute;
    std::array<std::optional<LocalMinute>, kScheduleSlots> missedTold{};

    // The alarms answered in the minute the monitor last ticked in. An
    // answered alarm does not come again in its minute, whatever clears the
    // fired marks meanwhile: the alarm window loaded again after the
    // calendar, the day's table read afresh, the window becoming active for
    // another alarm of the minute.
    std::vector<AnsweredAlarm> answered;
};

// Slot s has a snooze chosen whose alarm has not come yet: its due time is
// moved by the snooze minutes.
inline bool snoozePending(const AlarmMarks& marks, int s) {
    return marks.snoozeMinutes[s] > 0 && !marks.snoozeDone[s];
}

} // namespace td
