// When the alarm monitor next needs to tick. While the alarm window is hidden
// the program sleeps until the first second of the next minute in which an
// armed slot is due (with its pending snooze), or until local midnight.
#pragma once

#include <ctime>
#include <optional>

#include "alarms/alarm_marks.h"
#include "alarms/due_rule.h"
#include "model/schedule.h"

namespace td {

// The next absolute time (seconds since the epoch) at which a tick can change
// what the monitor shows or stores, given the time zone of the process:
// - now itself when a slot is due in the current local minute and has not fired;
// - else the first second of the earliest later local minute of today in which
//   an unfired armed slot is due; a local minute that does not exist today
//   (a daylight-saving gap) is skipped; one that occurs twice is planned at
//   its next occurrence while the slot is unfired (after it fires, its mark
//   keeps the second occurrence quiet, as the tick does);
// - and never later than the first second of the next local day.
std::time_t nextWakeTime(const AlarmTable& table, const AlarmMarks& marks, std::time_t now);

// The dateSerial of the local day that holds t; nullopt when the C library
// cannot convert it.
std::optional<int> localDateSerial(std::time_t t);

} // namespace td
