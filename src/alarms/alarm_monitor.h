// The alarm monitor: decides, tick by tick, which of today's armed items fire.
// It reads no clock; the caller passes the local date and time. The window
// shows what the outcome says.
#pragma once

#include <array>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "alarms/alarm_marks.h"
#include "alarms/missed_alarms.h"
#include "model/schedule.h"

namespace td {

struct LocalTime {
    int date = 0; // dateSerial of the local day
    int hour = 0, minute = 0, second = 0;
};

struct AlarmFiring {
    int slot = 0;
    std::string title;     // alarm time text as stored + " - Alarm Tallyday"
    int snoozeOption = -1; // 0, 1, 2 for a stored 5, 10, 15 minute snooze; -1 for none
};

struct TickOutcome {
    bool tableReloaded = false;       // the day check read today's schedule afresh
    bool snoozesDropped = false;      // the date changed while running: alarmAdj.cdy deleted
    std::string currentTimeText;      // "9:05:07 PM"
    std::vector<AlarmFiring> firings; // in slot order; the window ends up on the last
    // Armed alarms whose minute went by since the last tick of this run with no
    // tick in it: told once, never fired late.
    std::vector<MissedAlarm> missed;
};

// "9:05:07 PM": hour 1..12 without leading zero, minutes and seconds in two digits.
std::string currentTimeText(int hour, int minute, int second);

// Clears every mark of every slot and deletes alarmAdj.cdy.
void newDayReset(AlarmMarks& marks, const std::string& dataPath);
// newDayReset unless today.cdy names today.
void checkStoredDay(AlarmMarks& marks, const std::string& dataPath, int today);

class AlarmMonitor {
public:
    AlarmMonitor(AlarmTable& table, AlarmMarks& marks, std::string dataPath);

    // The alarm window has been loaded: today's table, the stored snoozes, the
    // day check. What the previous tick saw and the slot shown start afresh.
    void startAlarmMonitor(int today);
    TickOutcome alarmTick(const LocalTime& now);
    // The snooze the user chose for the slot shown last; stored at once,
    // with the day it belongs to.
    void setSnooze(int minutes);
    // The alarm window shows this slot now. A firing names the slot it fires
    // for; while several wait their turn the window names the one on screen.
    void showSlot(int slot);
    // The alarm window became active: every slot may fire again in its minute,
    // but for those answered in it.
    void clearFiredMarks();
    // The alarm shown for the slot was answered: it does not come again in the
    // minute it was shown in, also when the item has moved to another slot.
    void alarmAnswered(int slot);
    // Today's table was read afresh while the monitor ran (the calendar,
    // reached through "Schedule", closed; a sync wrote today's file). A slot
    // whose item or alarm time changed may fire again: an item moved to a
    // later alarm minute rings then.
    void tableReread(const AlarmTable& before);
    // When to tick next (td::nextWakeTime), but at once when the local date
    // of now is not the date the last tick saw (the clock was set across
    // midnight, or no tick ran yet): the day check must not wait for an
    // alarm of the old day's table. At once too when an alarm's minute has
    // gone by since the last tick (the clock was set forward over it).
    std::time_t nextWakeTime(std::time_t now) const;

    int shownSlot() const { return shownSlot_; }
    // The day of the month the previous tick saw, as text; empty after loading.
    const std::string& lastTickDay() const { return lastTickDay_; }
    const AlarmTable& table() const { return table_; }
    const AlarmMarks& marks() const { return marks_; }
    const std::string& dataPath() const { return dataPath_; }

private:
    AlarmTable& table_;
    AlarmMarks& marks_;
    std::string dataPath_;
    std::string lastTickDay_;
    // The whole date the previous tick saw: the day check compares this, so a
    // clock moved by exactly a month still counts as a new day.
    std::optional<int> lastTickDate_;
    int shownSlot_ = 0;
    // The day the table was read for: the day the snoozes belong to.
    int tableDate_ = 0;
    // Per slot, the minute its alarm was last shown in during this load.
    std::array<std::optional<LocalMinute>, kScheduleSlots> firedAt_{};
};

} // namespace td
