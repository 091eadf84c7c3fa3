// The alarm's due rule: which armed slots of today's table still wait for
// their alarm, and the minute each is due (its alarm time, or its alarm time
// plus a pending snooze). What fires, when to wake and what was missed all
// read it here.
#pragma once

#include <optional>
#include <vector>

#include "alarms/alarm_marks.h"
#include "model/schedule.h"

namespace td {

struct DueMinute {
    int hour = 0, minute = 0; // local; hour may pass 23 for a late snooze
};

// The minute at which slot s is due now (alarm time, or alarm time + pending
// snooze), or nullopt when the slot is not armed or has no readable time.
std::optional<DueMinute> slotDueMinute(const AlarmTable& table, const AlarmMarks& marks, int slot);

struct WaitingSlot {
    int slot = 0;
    DueMinute due;
    // The due minute as a minute of the day, 0..1439; nullopt when a late
    // snooze puts it past the end of the day (it never comes).
    std::optional<int> minuteOfDay;
};

// The slots that wait for their due minute, in slot order: armed, with a
// readable alarm time, and not yet shown for their current due time. A
// pending snooze moves the due time, so a slot with one waits whatever its
// fired mark says.
std::vector<WaitingSlot> waitingSlots(const AlarmTable& table, const AlarmMarks& marks);

} // namespace td
