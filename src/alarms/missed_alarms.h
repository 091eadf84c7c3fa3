// Alarms whose minute went by without a tick of the monitor (the machine
// slept, the clock was set forward over them, the calendar window held the
// monitor unloaded). They are never shown late; each is told once instead.
#pragma once

#include <string>
#include <vector>

#include "alarms/alarm_marks.h"
#include "model/schedule.h"

namespace td {

inline constexpr int kMinutesPerDay = 24 * 60;

struct MissedAlarm {
    int slot = 0;
    int date = 0;              // the day whose table held the alarm
    int minuteOfDay = 0;       // the due minute that went by
    std::string alarmTimeText; // as stored
    std::string noteText;      // as stored, blank-padded
};

// The armed slots of `date`'s table whose due minute (the alarm time, or the
// alarm time plus a pending snooze) lies in [fromMinute, toMinute) of that day
// and has neither been shown for that due time nor been told, in slot order.
// A due minute past the end of the day (a late snooze) is never missed.
std::vector<MissedAlarm> missedAlarms(const AlarmTable& table, const AlarmMarks& marks, int date,
                                      int fromMinute, int toMinute);

// Marks the alarms as told: each counts as come for its due time, so it is
// neither shown late nor told again.
void markMissedTold(AlarmMarks& marks, const std::vector<MissedAlarm>& missed);

// One line per alarm: its alarm time and its note, blanks trimmed and line
// breaks made blanks ("10:00 AM - Dentist"); an alarm of another day than
// `today` starts with its date as month/day/year.
std::vector<std::string> missedAlarmLines(const std::vector<MissedAlarm>& missed, int today);

} // namespace td
