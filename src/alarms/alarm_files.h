// today.cdy (the day the stored snoozes belong to) and alarmAdj.cdy (the
// snooze minutes of every slot), both in the data folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "alarms/alarm_marks.h"

namespace td {

std::string todayMarkerPath(const std::string& dataPath);
std::string alarmAdjustPath(const std::string& dataPath);

// Replaces today.cdy by one 128-byte record holding the date.
[[nodiscard]] bool storeToday(const std::string& dataPath, int today);
// The day today.cdy names; nullopt when the file is missing, short or not of
// the stored form (type tag 7 and a whole day number).
std::optional<int> readStoredDay(const std::string& dataPath);
std::optional<int> decodeStoredDay(std::string_view bytes);

// Sets every snoozeMinutes to 0, then reads up to 41 records of alarmAdj.cdy;
// each slot read gets its snooze and snoozeDone = false.
void alarmAdjustget(AlarmMarks& marks, const std::string& dataPath);
// The same from the file's bytes: a record counts while its first two bytes
// remain, so a 5122-byte file gives all 41.
void decodeAlarmAdjust(AlarmMarks& marks, std::string_view bytes);
// Deletes alarmAdj.cdy (the snoozes of a day that is past). Only a regular
// file of the user's own goes; anything else in its place is left and told to
// the save reporter. True when no alarmAdj.cdy is left.
bool removeAlarmAdjust(const std::string& dataPath);
// Rewrites alarmAdj.cdy from the snooze minutes of slots 0..40 (5248 bytes).
[[nodiscard]] bool alarmAdjustWrite(const AlarmMarks& marks, const std::string& dataPath);
// Stores the snoozes with the day they belong to: today.cdy names the day
// first, then alarmAdj.cdy is rewritten. So the marker names the day of the
// stored snoozes however the program ends afterwards (a crash, a kill, a
// log-out), and the next start on that day keeps them. True when both were
// saved.
[[nodiscard]] bool storeSnoozes(const AlarmMarks& marks, const std::string& dataPath, int day);

} // namespace td
